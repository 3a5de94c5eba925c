/*
 * Turns a button click into opening or closing the hint screen, depending on the level index.
 * Start connects the button through a reference that is checked at each click, and Click hands the
 * row's word to the banner before it adds the state that shows it.
 */
#include "tutorial/TriggerHintTutoOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "play/GameManager.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"

namespace quillrun {

void TriggerHintTutoOnClick::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<TriggerHintTutoOnClick>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->Click();
    });
}

std::string TriggerHintTutoOnClick::PartialWord() {
    std::string word;
    for (auto* row : WordList::Rows()) {
        if (row->GetLetters().size() > 2)
            word = row->GetWord();
    }
    return word;
}

void TriggerHintTutoOnClick::Click() {
    // Without a level the index counts as 0 and takes the hint branch; 3 is the first index that
    // only closes.
    const int index = GameManager::Level ? GameManager::Level->LevelIndex() : 0;
    if (index > kLastLevelWithHints) {
        Navigator::RemoveStates({GameState::MAGNIFIER_JOKER});
        return;
    }
    if (auto* banner = MagnifierJokerBanner::Instance())
        (void)banner->Populate(PartialWord());
    Navigator::AddStates({GameState::MAGNIFIER_JOKER});
}

}  // namespace quillrun
