/*
 * Plays at most one clip for each session event. The constructor subscribes to the session's event
 * and keeps the connection as a member of the object. Its handler captures nothing and passes each
 * event to the static Play, which keeps no state and so can be called without an instance.
 */
#include "play/events/GameSounds.hpp"

#include "play/GameManager.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

using rules::EventKind;

GameSounds::GameSounds()
    : connection_(GameManager::OnSessionEvent.Connect([](const rules::GameEvent& e) { Play(e); })) {}

void GameSounds::Play(const rules::GameEvent& event) {
    switch (event.kind) {
        case EventKind::CardMisfit:
            AudioPlayer::PlaySound(Clip::SOUND_OOPS);
            break;
        case EventKind::RowCleared:
            AudioPlayer::PlaySound(Clip::LETTRE_BOMBE);
            break;
        case EventKind::WordReady:
            AudioPlayer::PlaySound(Clip::ALERTE_MOT_ENCAISSABLE);
            break;
        case EventKind::WordCashed:
            AudioPlayer::PlaySound(Clip::ENCAISSEMENT_COMPTEUR_CHIFFRES);
            break;
        case EventKind::CardBinned:
            AudioPlayer::PlaySound(Clip::JOKER_POUBELLE);
            break;
        case EventKind::HintShown:
            AudioPlayer::PlaySound(Clip::JOKER_SEARCH);
            break;
        case EventKind::RescueTaken:
            AudioPlayer::PlaySound(Clip::LETTER_OUT);
            break;
        case EventKind::LevelWon:
            AudioPlayer::PlaySound(Clip::LEVEL_COMPLETED);
            break;
        case EventKind::GameOver:
            AudioPlayer::PlaySound(Clip::GAME_OVER);
            break;
        // The silent kinds are listed instead of falling to a default, so a compiler that warns
        // about unhandled enumerators can point out a kind added later.
        case EventKind::CardDealt:
        case EventKind::CardPlaced:
        case EventKind::MysteryRevealed:
        case EventKind::CardsAdded:
            break;
    }
}

}  // namespace quillrun
