/*
 * Fills one reusable message popup and hides it again. Each Show overload sets the text, activates
 * the object, then rewires the buttons through SetUpButton, so nothing from the previous message
 * stays attached. Update hides the popup on a touch that PointerOnAButton does not place on an
 * active button. The first controller created is kept as the shared instance.
 */
#include "app/popups/PopupController.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/Translator.hpp"

namespace quillrun {
namespace {

// The highest pointer number tested, inclusive: 0 to 10 makes eleven, the mouse and ten fingers.
constexpr int kMaxPointers = 10;

engine::Ref<PopupController>& InstanceRef() {
    static engine::Ref<PopupController> instance;
    return instance;
}

}  // namespace

PopupController* PopupController::Instance() {
    return InstanceRef().Get();
}

void PopupController::Fields(engine::FieldVisitor& v) {
    v.Field("_text", _text).Field("_obj", _obj).Field("_buttons", _buttons);
}

void PopupController::OnCreate() {
    // A later controller destroys its own object and returns before it can replace the registered
    // one.
    if (Instance() && Instance() != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    InstanceRef() = engine::Ref<PopupController>(this);
}

engine::Button* PopupController::ButtonAt(size_t index) const {
    // An index past the list and an empty reference both give null, so callers need one check.
    return index < _buttons.size() ? _buttons[index].Get() : nullptr;
}

Translator* PopupController::TranslatedCaption() const {
    auto* first = ButtonAt(0);
    return first ? first->gameObject().GetComponentInChildren<Translator>(true) : nullptr;
}

void PopupController::ShowMessage(const std::string& text) {
    if (auto* label = _text.Get())
        label->SetText(text);
    if (auto* object = _obj.Get())
        object->SetActive(true);
}

void PopupController::SetUpButton(size_t index, const std::string* caption, std::function<void()> action) {
    auto* button = ButtonAt(index);
    if (!button) {
        // Logged counting from 1: index 0 reads as button 1. The message itself stays on screen.
        engine::Log::Errorf("PopupController: no button {} on {}", index + 1, gameObject().Path());
        return;
    }
    button->gameObject().SetActive(true);
    // Without this, the actions of earlier messages would run again on the next click.
    button->onClick.RemoveAllListeners();
    // Added before the action, so that hiding comes first and cannot undo a message the action
    // shows.
    button->onClick.AddListener([this] { BasicAction(); });
    if (action)
        button->onClick.AddListener(std::move(action));
    // A null caption leaves the label alone, for the button whose text the translator supplies.
    if (caption) {
        if (auto* label = button->gameObject().GetComponentInChildren<engine::Label>(true))
            label->SetText(*caption);
    }
}

void PopupController::Show(const std::string& text) {
    ShowMessage(text);
    SetUpButton(0, nullptr, nullptr);
    if (auto* translator = TranslatedCaption()) {
        // An earlier captioned message may have disabled the translator and overwritten its text,
        // so it is enabled and run at once.
        translator->SetEnabled(true);
        translator->Translate();
    }
    // A previous two-button message may have left this one active.
    if (auto* second = ButtonAt(1))
        second->gameObject().SetActive(false);
}

void PopupController::Show(const std::string& text, const std::string& nameBouton,
                           std::function<void()> action) {
    ShowMessage(text);
    // The translated caption would write over the given one when it next translates.
    if (auto* translator = TranslatedCaption())
        translator->SetEnabled(false);
    SetUpButton(0, &nameBouton, std::move(action));
    if (auto* second = ButtonAt(1))
        second->gameObject().SetActive(false);
}

void PopupController::Show(const std::string& text, const std::string& nameBouton,
                           std::function<void()> actionBouton1, const std::string& nameBouton2,
                           std::function<void()> actionBouton2) {
    ShowMessage(text);
    if (auto* translator = TranslatedCaption())
        translator->SetEnabled(false);
    SetUpButton(0, &nameBouton, std::move(actionBouton1));
    SetUpButton(1, &nameBouton2, std::move(actionBouton2));
}

void PopupController::BasicAction() {
    if (auto* object = _obj.Get())
        object->SetActive(false);
}

bool PopupController::PointerOnAButton() const {
    for (const auto& ref : _buttons) {
        auto* button = ref.Get();
        // A hidden button still has a rectangle, which would otherwise keep a touch there from
        // closing the popup.
        if (!button || !button->gameObject().ActiveInHierarchy())
            continue;
        // The mouse is pointer 0, fingers count from 1; a phone reports at most ten.
        for (int pointer = 0; pointer <= kMaxPointers; ++pointer) {
            if (engine::Input::IsPointerDown(pointer) &&
                button->transform().WorldRect().Contains(engine::Input::PointerPosition(pointer))) {
                return true;
            }
        }
    }
    return false;
}

void PopupController::Update() {
    auto* object = _obj.Get();
    if (!object || !object->ActiveInHierarchy())
        return;
    // A press on one of its buttons is left to the button, whose click hides the popup.
    if (engine::Input::TouchCount() > 0 && !PointerOnAButton())
        object->SetActive(false);
}

}  // namespace quillrun
