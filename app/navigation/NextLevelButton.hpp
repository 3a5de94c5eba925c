#pragma once

#include "app/navigation/NavigationButton.hpp"

namespace quillrun {

// On to the solo home after a won level. A click only raises ShouldNavigate; the next
// update clears it and navigates, so several clicks in one frame navigate once.
class NextLevelButton : public NavigationButton {
public:
    bool ShouldNavigate = false;

    NextLevelButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Fields(engine::FieldVisitor& v) override;
    void Click() override { ShouldNavigate = true; }

protected:
    void Update() override;
};

}  // namespace quillrun
