/*
 * Opens the screen that belongs to a session event by adding a state to the Navigator. Show is
 * subscribed for the lifetime of the object, and events without a screen fall through to the
 * default.
 */
#include "play/events/GamePopups.hpp"

#include "app/navigation/Navigator.hpp"
#include "play/GameManager.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"
#include "play/score/InvalidWordPopup.hpp"

namespace quillrun {

using rules::EventKind;

GamePopups::GamePopups()
    : connection_(GameManager::OnSessionEvent.Connect([](const rules::GameEvent& e) { Show(e); })) {}

void GamePopups::Show(const rules::GameEvent& event) {
    switch (event.kind) {
        case EventKind::CardMisfit: {
            Navigator::AddStates({GameState::OOPS});
            const auto rows = WordList::Rows();
            // The popup gets the word and the number of letters still open: a row of 7 slots with
            // a word of 5 gives 2. A row index out of range falls back to the word's own length,
            // which gives 0.
            const int length = event.row >= 0 && event.row < static_cast<int>(rows.size())
                                   ? rows[static_cast<size_t>(event.row)]->LetterCount
                                   : static_cast<int>(event.word.size());
            InvalidWordPopup::Init(event.word, length - static_cast<int>(event.word.size()));
            break;
        }
        case EventKind::HintShown:
            // The banner is filled before its state is added, and the state is added even without
            // a banner.
            if (auto* banner = MagnifierJokerBanner::Instance())
                (void)banner->Populate(event.word);
            Navigator::AddStates({GameState::MAGNIFIER_JOKER});
            break;
        case EventKind::LevelWon:
            Navigator::AddStates({GameState::WIN});
            break;
        case EventKind::GameOver:
            Navigator::AddStates({GameState::GAME_OVER});
            break;
        default:
            break;
    }
}

}  // namespace quillrun
