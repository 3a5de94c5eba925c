#pragma once

#include <string>

#include "engine/core/Duration.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Label;
class Image;

// A one-line text field: a click focuses it and starts the host's text input; typed text
// goes into its Text label, Backspace removes the last character, Return or a press
// elsewhere ends the edit. The Placeholder object shows while the text is empty; a
// blinking caret follows the text while focused.
// Scene fields: those of Selectable, Text, TextComponent and Placeholder ({"ref": path}),
// CharacterLimit (0: none), CaretColor.
class InputField : public Selectable {
public:
    Ref<Label> textComponent;
    Ref<GameObject> placeholder;
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.3f, 1};
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "InputField"; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool IsFocused() const { return focused_; }
    void Focus();
    void EndEdit();

    bool OnPointerClick(const PointerEvent& e) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    void PlaceCaret();

    std::string text_;
    bool focused_ = false;
    TimePoint focusTime_{};
    Ref<GameObject> caret_;
};

}  // namespace engine
