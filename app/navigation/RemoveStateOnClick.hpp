#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Closes one screen: removes StateToRemove from the states.
class RemoveStateOnClick : public NavigationButton {
public:
    GameState StateToRemove = GameState::HOME;
    RemoveStateOnClick() : NavigationButton(AttachWhen::EveryEnable) {}
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;
};

}  // namespace quillrun
