/*
 * Edits a line of text from the queued keyboard input while the field has focus. A click leads to
 * Focus, Update then applies typed text and keys each frame, and EndEdit closes the edit on
 * Return, Escape, a press elsewhere or disabling. Changes go through SetText, which refreshes the
 * label and placeholder through Show before telling listeners. The caret is an image made in Start
 * under the text label and placed at the end of each focused Update.
 */
#include "engine/ui/InputField.hpp"

#include <cmath>

#include "engine/core/Clock.hpp"
#include "engine/input/EventSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// Removes the last UTF-8 character.
void PopCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx, so bytes are dropped until one that starts a
    // character is gone. For C3 A9 both go, A9 first. Empty text is left as it is.
    while (!text.empty()) {
        unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
}

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char ch : text)
        count += (ch & 0xC0) != 0x80;
    // Counts the bytes that start a character: 61 C3 A9 is three bytes but two characters.
    return count;
}

}  // namespace

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("Text", text_)
        .Field("TextComponent", textComponent)
        .Field("Placeholder", placeholder)
        .Field("CharacterLimit", characterLimit)
        .Field("CaretColor", caretColor);
}

void InputField::Start() {
    Selectable::Start();
    // Without a text label there is no caret, and PlaceCaret returns early.
    if (Label* label = textComponent.Get()) {
        GameObject& caret = GameObject::Create("Caret", &label->gameObject());
        auto& image = caret.AddComponent<Image>();
        image.color = caretColor;
        image.raycastTarget = false;
        caret.transform().size = {4, label->fontSize * 1.1f};
        caret.SetActive(false);
        caret_ = caret;
    }
    Show();
}

void InputField::SetText(std::string text) {
    // Update calls this every focused frame, so without this test listeners would be told each
    // frame.
    if (text == text_)
        return;
    text_ = std::move(text);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Label* label = textComponent.Get())
        label->text = text_;
    if (GameObject* p = placeholder.Get())
        p->SetActive(text_.empty() && !focused_);
}

void InputField::Focus() {
    // A second click while focused changes nothing: the blink keeps its phase and waiting text is
    // not thrown away.
    if (focused_ || !IsInteractable())
        return;
    focused_ = true;
    focusTime_ = Clock::Current().Now();
    Input::TakeText();  // text typed before the focus belongs to nobody
    Input::TakeKeys();
    Input::SetTextInputWanted(true);
    Show();
}

void InputField::EndEdit() {
    if (!focused_)
        return;
    // Cleared before the listeners run, so a nested EndEdit returns at once and the event fires
    // once per edit.
    focused_ = false;
    Input::SetTextInputWanted(false);
    if (GameObject* c = caret_.Get())
        c->SetActive(false);
    Show();
    onEndEdit.Invoke(text_);
}

bool InputField::OnPointerClick(const PointerEvent&) {
    Focus();
    return true;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_)
        return;
    // A press anywhere else ends the edit.
    if (UiSystem::HasCurrent()) {
        GameObject* pressed = UiSystem::Current().Events().PressedObject();
        // A press on the field itself or on one of its children keeps the edit going.
        if (pressed != nullptr && pressed != &gameObject() && !pressed->IsChildOf(gameObject())) {
            EndEdit();
            return;
        }
    }
    // Works on a copy, so several characters in one frame give a single change event. Keys are
    // applied after the typed text, so a Backspace of the same frame removes from its end.
    std::string text = text_;
    for (const auto& typed : Input::TakeText()) {
        for (char ch : typed) {
            // The limit is tested just at bytes that start a character, so an accepted character
            // is not cut in half. With a limit of 3 and "ab", C3 is let in at a count of 2, and A9
            // passes although the count is now 3.
            if (characterLimit > 0 && CharacterCount(text) >= static_cast<size_t>(characterLimit) &&
                (static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
                break;
            }
            text.push_back(ch);
        }
    }
    bool end = false;
    for (auto key : Input::TakeKeys()) {
        if (key == Input::Key::Backspace)
            PopCharacter(text);
        if (key == Input::Key::Return || key == Input::Key::Escape)
            end = true;
    }
    // Comes before EndEdit so that the end event carries this frame's typing.
    SetText(text);
    if (end) {
        EndEdit();
        return;
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Label* label = textComponent.Get();
    GameObject* caret = caret_.Get();
    if (label == nullptr || caret == nullptr)
        return;
    // Blinks once a second, shown for the first 530 ms of each.
    Duration since = Clock::Current().Now() - focusTime_;
    // The phase runs from the moment of focus, so the caret shows at once: 1200 ms gives 200,
    // shown; 1700 gives 700, hidden.
    caret->SetActive(std::fmod(since.count(), 1000.0) < 530.0);
    Rect rect = label->transform().LocalRect();
    // The text may have changed this frame, so the layout is brought up to date before its lines
    // are measured.
    label->Refresh(rect.w);
    const auto& layout = label->LastLayout();
    Rect block = label->TextBlockRect(rect);
    float lastWidth = layout.lines.empty() ? 0 : layout.lines.back().width;
    float lineHeight = layout.lines.empty() ? label->fontSize * 1.2f : layout.lines.back().height;
    // The block's y is its bottom edge, which puts the caret on the last line.
    float x = block.x + lastWidth + 4;
    if (text_.empty()) {
        // Empty text: the caret sits where the first character will.
        x = label->alignment == HorizontalAlignment::Center  ? rect.Center().x
            : label->alignment == HorizontalAlignment::Right ? rect.XMax() - 4
                                                             : rect.x + 2;
        block.y = label->verticalAlignment == VerticalAlignment::Middle ? rect.Center().y - lineHeight * 0.5f
                  : label->verticalAlignment == VerticalAlignment::Bottom ? rect.y
                                                                          : rect.YMax() - lineHeight;
    }
    Transform& t = caret->transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.pivot = {0, 0};
    t.size = {4, lineHeight * 0.8f};
    t.localPosition = {x, block.y + lineHeight * 0.1f};
    t.MarkLaidOut();
}

}  // namespace engine
