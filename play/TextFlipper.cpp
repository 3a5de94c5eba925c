/*
 * Keeps a row of child wheels in step with a requested text: SetText only stores it, and the next
 * Update passes it on if it differs from the text shown.
 */
#include "play/TextFlipper.hpp"

#include "engine/object/GameObject.hpp"
#include "play/CharacterFlipper.hpp"

namespace quillrun {

void TextFlipper::Start() {
    Flippers.clear();
    for (auto* flipper : gameObject().GetComponentsInChildren<CharacterFlipper>(true)) {
        if (&flipper->gameObject() != &gameObject())
            Flippers.emplace_back(flipper);
    }
}

void TextFlipper::Update() {
    DisplayText(RequestedText);
}

void TextFlipper::DisplayText(const std::string& text) {
    if (text == Text)
        return;
    Text = text;
    std::string padded = text;
    // Spaces clear wheels left over from a longer text, and keep padded[i] in range: "AB" on four
    // wheels gives A, B and two blanks.
    if (padded.size() < Flippers.size())
        padded.append(Flippers.size() - padded.size(), ' ');
    for (size_t i = 0; i < Flippers.size(); ++i) {
        if (auto* flipper = Flippers[i].Get())
            flipper->ChangeCharacter(padded[i]);
    }
}

}  // namespace quillrun
