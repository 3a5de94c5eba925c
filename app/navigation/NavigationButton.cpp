/*
 * Connects a button's click event to the subclass's Click at the moment its AttachWhen names. Each
 * lifecycle method checks for its own mode and leaves the work to Attach.
 */
#include "app/navigation/NavigationButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void NavigationButton::OnCreate() {
    if (when_ == AttachWhen::Create)
        Attach();
}

void NavigationButton::OnEnable() {
    if (when_ == AttachWhen::EveryEnable || (when_ == AttachWhen::FirstEnable && !attached_))
        Attach();
}

void NavigationButton::OnDisable() {
    // An every-activation handler is attached afresh next time, so it never runs twice a click.
    if (when_ == AttachWhen::EveryEnable)
        click_.Disconnect();
}

void NavigationButton::Start() {
    if (when_ == AttachWhen::Start)
        Attach();
}

// Looked up on each call; nothing is cached here.
engine::Button* NavigationButton::OwnButton() const {
    return gameObject().GetComponent<engine::Button>();
}

void NavigationButton::Attach() {
    // Set even when no button is found, so a FirstEnable object reports the error once and does
    // not try again.
    attached_ = true;
    auto* button = OwnButton();
    if (!button) {
        engine::Log::Errorf("{}: object {} has no button to listen to", TypeName(), gameObject().Path());
        return;
    }
    click_ = button->onClick.Connect([this] { Click(); });
}

}  // namespace quillrun
