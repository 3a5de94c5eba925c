/*
 * Maps key presses to the calls the pointer gestures make, once per frame while the board is in
 * front. A row key plays the card through LetterDragNDrop::PlayOn; the cash, bin and hint keys
 * start coroutines under GameManager::RunFlow. The focus is an index into WordList::Rows()
 * together with a reference to the lit ring, and Focus keeps the two in step.
 */
#include "play/KeyboardPlay.hpp"

#include <vector>

#include "app/navigation/Navigator.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/PauseMenu.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"

namespace quillrun {

namespace {
using Key = engine::Input::Key;

// Gives null outside the list, so a digit past the last row and a focus of -1 both end in the
// callers' null checks.
WordRow* RowAt(int index) {
    auto rows = WordList::Rows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

bool KeyboardPlay::BoardOnTop() const {
    // Any popup or screen over the board has the keys.
    return Navigator::HasState({GameState::IN_GAME}) && !PauseMenu::Shown() &&
           !Navigator::HasState({GameState::MAGNIFIER_JOKER, GameState::OOPS, GameState::STORE,
                                 GameState::WIN, GameState::GAME_OVER, GameState::STEP_REWARD,
                                 GameState::MAGNIFIER_JOKER_TUTO, GameState::TRASH_JOKER_TUTO,
                                 GameState::LOADING, GameState::DAILY_REWARD, GameState::WARN_ALERT,
                                 GameState::SETTINGS, GameState::LEVEL_PREVIEW});
}

void KeyboardPlay::Focus(int row) {
    const int count = static_cast<int>(WordList::Rows().size());
    // An index outside the board clears the focus, which is how OnDisable drops it with -1.
    focused_ = row >= 0 && row < count ? row : -1;
    // The old ring goes off before the new one is looked up, so two rows are not lit at once. A
    // row with no "Focus" child still takes the focus, with ring_ left empty.
    if (auto* ring = ring_.Get())
        ring->SetActive(false);
    ring_.Reset();
    if (auto* target = RowAt(focused_)) {
        if (auto* ring = target->gameObject().FindChild("Focus")) {
            ring->SetActive(true);
            ring_ = ring;
        }
    }
}

void KeyboardPlay::Update() {
    if (engine::Input::Keys().empty() || !BoardOnTop())
        return;
    // The keys of the board are taken here, so the screen's keyboard focus does not act too.
    const std::vector<Key> keys = engine::Input::Keys();
    // Walks the copy, so consuming a key cannot disturb the loop.
    for (Key key : keys) {
        // Needs the digit keys to have consecutive values: Digit1 gives 0 and Digit9 gives 8, the
        // row indices.
        const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1);
        const bool ours = (digit >= 0 && digit < 9) || key == Key::Up || key == Key::Down ||
                          key == Key::Space || key == Key::Return || key == Key::B || key == Key::H;
        // Taken even when the action then does nothing, such as 9 on a board of five rows.
        if (ours)
            engine::Input::Consume(key);
        if (digit >= 0 && digit < 9) {
            Place(digit);
        } else if (key == Key::Up || key == Key::Down) {
            const int count = static_cast<int>(WordList::Rows().size());
            if (count == 0)
                continue;
            const int step = key == Key::Up ? -1 : 1;
            // Wraps at both ends: with 5 rows, Up from row 0 gives (0 - 1 + 5) % 5 = 4, where
            // adding count keeps the left side from going negative. Without a focus, Down starts
            // at the first row and Up at the last.
            Focus(focused_ < 0 ? (step > 0 ? 0 : count - 1) : (focused_ + step + count) % count);
        } else if (key == Key::Space || key == Key::Return) {
            Cash();
        } else if (key == Key::B) {
            Bin();
        } else if (key == Key::H) {
            Hint();
        }
    }
}

void KeyboardPlay::Place(int row) {
    auto* target = RowAt(row);
    auto* card = LetterDragNDrop::Playable();
    if (!target || !card)
        return;
    // The focus moves first, so a full row gets it even though PlayOn then refuses the card.
    Focus(row);
    card->PlayOn(*target);
}

void KeyboardPlay::Cash() {
    auto* row = RowAt(focused_);
    if (!row || !row->HasValidWord())
        return;
    // The flow holds a reference and looks the row up when it runs, since the row may be gone by
    // then.
    auto ref = engine::Ref<WordRow>(row);
    (void)GameManager::RunFlow([ref]() -> engine::Task<void> {
        if (auto* r = ref.Get())
            co_await r->ClickCashWord();
    });
}

void KeyboardPlay::Bin() {
    auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>();
    auto* card = LetterDragNDrop::Playable();
    if (!bin || !card || !bin->gameObject().ActiveInHierarchy())
        return;
    auto binRef = engine::Ref<TrashJokerButton>(bin);
    auto cardRef = engine::Ref<LetterCell>(card->gameObject().GetComponent<LetterCell>());
    (void)GameManager::RunFlow([binRef, cardRef]() -> engine::Task<void> {
        if (auto* b = binRef.Get())
            co_await b->TrashIt(cardRef.Get());
    });
}

void KeyboardPlay::Hint() {
    // The magnifier the focused row shows, else the first one on the board.
    auto rows = WordList::Rows();
    // The first pass looks only at the focused row, the second at the rows from the top. With a
    // focus of -1 the first pass skips them all.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (pass == 0 && i != focused_)
                continue;
            for (auto* slot :
                 rows[static_cast<size_t>(i)]->gameObject().GetComponentsInChildren<LetterSlot>()) {
                if (!slot->ShowsMagnifier())
                    continue;
                auto ref = engine::Ref<LetterSlot>(slot);
                (void)GameManager::RunFlow([ref]() -> engine::Task<void> {
                    if (auto* s = ref.Get())
                        co_await s->BuyHintJoker();
                });
                // Stops at the first magnifier found, so one key press starts one purchase.
                return;
            }
        }
    }
}

}  // namespace quillrun
