#include "play/CharacterFlipper.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"

namespace quillrun {

void CharacterFlipper::Fields(engine::FieldVisitor& v) {
    v.Field("Characters", Characters).Field("CharacterSize", CharacterSize);
}

float CharacterFlipper::GetYPosition(char c) const {
    auto index = Characters.find(c);
    float line = index == std::string::npos ? -1.0f : static_cast<float>(index);
    return static_cast<float>(CharacterSize) / 2.0f + static_cast<float>(CharacterSize) * line;
}

void CharacterFlipper::Start() {
    ApplyStyle();
    PlaceStrip(GetYPosition(CurrentCharacter));
}

void CharacterFlipper::Update() { SetCharacter(RequestedCharacter, kRollSeconds); }

void CharacterFlipper::SetCharacter(char c, float animationTime) {
    if (c == CurrentCharacter) return;
    CurrentCharacter = c;
    RequestedCharacter = c;
    ++rolls_;
    float y = GetYPosition(c);
    (void)animationTime;
    PlaceStrip(y);
}

void CharacterFlipper::InstantChangeCharacter(char c) {
    CurrentCharacter = c;
    RequestedCharacter = c;
    PlaceStrip(GetYPosition(c));
}

void CharacterFlipper::SetWrongStyle() {
    wrong_ = true;
    ApplyStyle();
}

void CharacterFlipper::SetDefaultStyle() {
    wrong_ = false;
    ApplyStyle();
}

void CharacterFlipper::SetDefaultLetterColor(engine::Color color) {
    letterColor_ = color;
    ApplyStyle();
}

void CharacterFlipper::ApplyStyle() {}

void CharacterFlipper::PlaceStrip(float y) { (void)y; }

}  // namespace quillrun
