/*
 * Connects a click on its own Button to Rescue, which starts GameManager's rescue flow without
 * awaiting it, resets navigation to IN_GAME and then raises the static LifeUsed.
 */
#include "play/jokers/KeepPlayingForFreeButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

engine::Event<> KeepPlayingForFreeButton::LifeUsed;

void KeepPlayingForFreeButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<KeepPlayingForFreeButton>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->Rescue();
    });
}

void KeepPlayingForFreeButton::Rescue() {
    (void)GameManager::RunFlow([] { return GameManager::Rescue(); });
    Navigator::ResetStates({GameState::IN_GAME});
    // Comes last, so listeners run after the navigation reset has been requested.
    LifeUsed.Invoke();
}

}  // namespace quillrun
