#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Starts over on one screen: resets the states to [TargetState].
class NavigateOnClick : public NavigationButton {
public:
    GameState TargetState = GameState::HOME;
    NavigateOnClick() : NavigationButton(AttachWhen::FirstEnable) {}
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;
};

}  // namespace quillrun
