/*
 * Shows one character by sliding a tall label, with one character per line, to a computed height.
 * Start builds the strip and fits its line height to CharacterSize. After that Update passes the
 * requested character to SetCharacter, which starts a roll when it differs from the current one.
 * The style methods store state and let ApplyStyle colour the images and the label.
 */
#include "play/CharacterFlipper.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void CharacterFlipper::Fields(engine::FieldVisitor& v) {
    v.Field("Characters", Characters)
        .Field("CharacterSize", CharacterSize)
        .Field("background", background)
        .Field("border", border);
}

float CharacterFlipper::GetYPosition(char c) const {
    auto index = Characters.find(c);
    float line = index == std::string::npos ? -1.0f : static_cast<float>(index);
    // Gives the height of the strip's top edge that centres the character's line. With size 80,
    // 'A' (index 0) gives 40 and 'C' (index 2) gives 40 + 160 = 200. An unknown character counts
    // as line -1 and gives -40, which centres no letter.
    return static_cast<float>(CharacterSize) / 2.0f + static_cast<float>(CharacterSize) * line;
}

void CharacterFlipper::Start() {
    if (!Text)
        Text = gameObject().GetComponentInChildren<engine::Label>(true);
    if (auto* label = Text.Get()) {
        std::string strip;
        for (size_t i = 0; i < Characters.size(); ++i) {
            if (i > 0)
                strip += '\n';
            // Only the label's text gets the no-break space. GetYPosition searches Characters, so
            // the line numbers still match.
            strip += Characters[i] == ' ' ? std::string("\u00a0") : std::string(1, Characters[i]);
        }
        // One line is exactly CharacterSize high, whatever the font's own line height.
        label->lineSpacing = 1;
        // One letter is measured at spacing 1 to find the font's own height: 100 for a size of 80
        // would give a spacing of 0.8. A height of zero leaves the spacing at 1.
        label->SetText("A");
        float natural = label->PreferredSize(0).y;
        if (natural > 0)
            label->lineSpacing = static_cast<float>(CharacterSize) / natural;
        label->SetText(strip);
        label->verticalAlignment = engine::VerticalAlignment::Top;
        auto& t = label->gameObject().transform();
        t.anchorMin = t.anchorMax = {0.5f, 0.5f};
        // The pivot is at the top, so the local y is the strip's top edge, as GetYPosition
        // assumes.
        t.pivot = {0.5f, 1.0f};
        t.size = {t.size.x, static_cast<float>(CharacterSize) * static_cast<float>(Characters.size())};
    }
    ApplyStyle();
    PlaceStrip(GetYPosition(CurrentCharacter), 0);
}

void CharacterFlipper::Update() {
    SetCharacter(RequestedCharacter, kRollSeconds);
}

void CharacterFlipper::SetCharacter(char c, float animationTime) {
    if (c == CurrentCharacter)
        return;
    // Set when the roll starts, not when it ends, so Update does not start the same roll again on
    // the next frame.
    CurrentCharacter = c;
    RequestedCharacter = c;
    ++rolls_;
    PlaceStrip(GetYPosition(c), animationTime);
}

void CharacterFlipper::InstantChangeCharacter(char c) {
    // No check for an equal character: the strip may still be rolling towards it and must jump
    // there now.
    CurrentCharacter = c;
    RequestedCharacter = c;
    PlaceStrip(GetYPosition(c), 0);
}

void CharacterFlipper::SetWrongStyle() {
    wrong_ = true;
    ApplyStyle();
}

void CharacterFlipper::SetDefaultStyle() {
    wrong_ = false;
    // Also drops colours given through SetDefaultColors, so a card with its own must set them
    // again afterwards.
    faceColor_ = kWhite;
    letterColor_ = kBlack;
    ApplyStyle();
}

void CharacterFlipper::SetDefaultColors(engine::Color face, engine::Color letter) {
    // While the wrong style is on, these are stored but not shown.
    faceColor_ = face;
    letterColor_ = letter;
    ApplyStyle();
}

void CharacterFlipper::ApplyStyle() {
    if (auto* face = background.Get())
        face->color = BackgroundColor();
    if (auto* outline = border.Get()) {
        outline->outlineColor = BorderColor();
        if (outline == background.Get())
            outline->color = BackgroundColor();
    }
    if (auto* label = Text.Get())
        label->color = LetterColor();
}

void CharacterFlipper::PlaceStrip(float y, float seconds) {
    auto* label = Text.Get();
    if (!label)
        return;
    // The previous roll is stopped first, even for an instant move, or it would go on moving the
    // strip.
    roll_.Kill();
    auto& object = label->gameObject();
    if (seconds <= 0) {
        object.transform().localPosition.y = y;
        return;
    }
    roll_ = engine::Tweens::MoveY(object, y, seconds).SetEase(engine::Ease::InOutQuart).SetTarget(object);
}

}  // namespace quillrun
