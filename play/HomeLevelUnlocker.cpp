/*
 * A win only sets a flag; the next navigation that newly enters a home screen clears it and runs
 * the unlock pass. Both subscriptions last from enable to disable.
 */
#include "play/HomeLevelUnlocker.hpp"

#include "app/navigation/Navigator.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "play/GameManager.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

bool HomeLevelUnlocker::UnlockReachedLevels() {
    bool unlocked = false;
    for (const auto& level : LevelCatalogue::Levels()) {
        if (!level->CanUnlock())
            continue;
        level->Unlock();
        // Each unlocked level replaces the selection before it, so the last in catalogue order
        // stays selected.
        GameManager::SetSelectedLevel(level.get());
        unlocked = true;
    }
    if (unlocked)
        AudioPlayer::PlaySound(Clip::HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT);
    return unlocked;
}

void HomeLevelUnlocker::OnEnable() {
    won_ = GameManager::OnGameWon.Connect([this] { afterWin_ = true; });
    unsubscribe_ = Navigator::OnNavigation([this](const StateSet& previous, const StateSet& next) {
        if (!afterWin_) return;
        for (GameState home : {GameState::HOME, GameState::HOMESOLO}) {
            if (Navigator::HasNewState(home, previous, next)) {
                // Cleared before the pass, so one win leads to one pass however often home is
                // entered later.
                afterWin_ = false;
                UnlockReachedLevels();
                return;
            }
        }
    });
}

void HomeLevelUnlocker::OnDisable() {
    won_.Disconnect();
    if (unsubscribe_)
        unsubscribe_();
    unsubscribe_ = nullptr;
}

}  // namespace quillrun
