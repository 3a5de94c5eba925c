/*
 * Routes clicks of the button on its own object to the settings screen's static opener; without
 * one, does nothing.
 */
#include "presentation/settings/OpenTermsButton.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "presentation/settings/Settings.hpp"

namespace quillrun {

void OpenTermsButton::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        click_ = button->onClick.Connect([] { Settings::OpenPrivacy(); });
}

}  // namespace quillrun
