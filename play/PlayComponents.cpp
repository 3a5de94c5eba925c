/*
 * Wires the play components into the engine and the rest of the application. Registration makes
 * each type known to the registry by name, then hooks are filled in so that start-up, sound and
 * level selection reach GameManager and Player without calling them directly. The reset function
 * goes the other way and clears class-wide state, which would otherwise outlive the scene and leak
 * from one test into the next.
 */
#include "play/PlayComponents.hpp"

#include "app/startup/StartGame.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "economy/wallet/AnimatableCoin.hpp"
#include "economy/wallet/Wallet.hpp"
#include "play/CardDeck.hpp"
#include "play/CharacterFlipper.hpp"
#include "play/DeckInitialSizeLabel.hpp"
#include "play/GameManager.hpp"
#include "play/GameUIScale.hpp"
#include "play/KeyboardPlay.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/ModifierCell.hpp"
#include "play/PauseMenu.hpp"
#include "play/TargetCenter.hpp"
#include "play/TextFlipper.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "player/Player.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "presentation/sound/PlaySoundOnClick.hpp"
#include "presentation/sound/Vibrate.hpp"

namespace quillrun {

// The names repeat what the classes return from TypeName, as in LetterSpawn and PauseMenu; rename
// both together.
void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<WordList>("WordList");
    registry.Register<WordRow>("WordRow");
    registry.Register<KeyboardPlay>("KeyboardPlay");
    registry.Register<LetterSlot>("LetterSlot");
    registry.Register<LetterSpawn>("LetterSpawn");
    registry.Register<LetterCell>("LetterCell");
    registry.Register<ModifierCell>("ModifierCell");
    registry.Register<CardDeck>("CardDeck");
    registry.Register<DeckInitialSizeLabel>("DeckInitialSizeLabel");
    registry.Register<LetterDragNDrop>("LetterDragNDrop");
    registry.Register<TargetCenter>("TargetCenter");
    registry.Register<CharacterFlipper>("CharacterFlipper");
    registry.Register<TextFlipper>("TextFlipper");
    registry.Register<GameUIScale>("GameUIScale");
    registry.Register<TrashJokerButton>("TrashJokerButton");
    registry.Register<PauseMenu>("PauseMenu");
    registry.Register<Wallet>("Wallet");
    registry.Register<AnimatableCoin>("AnimatableCoin");
    registry.Register<AudioPlayer>("AudioPlayer");
    registry.Register<PlaySoundOnClick>("PlaySoundOnClick");
    registry.Register<Vibrate>("Vibrate");

    // The flow's result is discarded, so whoever calls the starter does not wait for the game to
    // finish.
    StartGame::Starter() = [] { (void)GameManager::RunFlow([] { return GameManager::StartGame(); }); };
    // The setting is looked up on each call and not captured here, so a change by the player
    // counts from the next query.
    AudioPlayer::IsSoundOn() = [] { return Player::GetIsUsingSound(); };
    // Static so that the connection outlives this function; a plain local would disconnect on
    // return. A second registration replaces the earlier connection, so a chosen level is not
    // handled twice.
    static engine::ScopedConnection levelSelected;
    levelSelected = GameConfiguration::LevelSelected().Connect(
        [](GameLevel& level) { GameManager::SetSelectedLevel(&level); });
}

void ResetPlayState() {
    GameManager::Reset();
    // Clears the deck and the requests through references into the session's data, so it empties
    // the session's own vectors.
    LetterSpawn::Reset();
    WordList::Reset();
    WordRow::ResetEvents();
    CardDeck::Reset();
    Wallet::Reset();
    InvalidWordPopup::Reset();
    AnalyticsService::Reset();
    AudioPlayer::Reset();
    // Listeners are dropped as well as values, since one left from an earlier run could be called
    // for objects that are gone.
    LetterDragNDrop::LetterStartedDragging.RemoveAllListeners();
}

}  // namespace quillrun
