#include "play/events/GameRewards.hpp"

#include "economy/wallet/Wallet.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

GameRewards::GameRewards()
    : connection_(GameManager::OnSessionEvent.Connect([](const rules::GameEvent& e) { Pay(e); })) {}

void GameRewards::Pay(const rules::GameEvent& event) {
    if (event.kind != rules::EventKind::LevelWon || GameManager::CurrentGameMode != GameMode::NORMAL ||
        !GameManager::Level)
        return;
    // The record and the coins reach the disk together or not at all.
    engine::PrefsStore::Transaction win;
    GameManager::Level->SaveScore(event.points);
    // Shown on the results' first coin line, not before it.
    Wallet::CollectShownLater(GameManager::Level->LevelDescriptor().CoinReward);
}

}  // namespace quillrun
