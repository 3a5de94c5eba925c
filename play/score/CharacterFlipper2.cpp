/*
 * Turns a wheel by sliding a label that holds one character per line. Start writes the strip and
 * hands over to Init, which fixes the line height that the position arithmetic depends on. Direct
 * jumps and the steps of an animation both go through SetPosition, which wraps the position,
 * stores it in CharacterIndex and moves the label. ShownCharacter reads that stored position, so
 * it also answers in the middle of a turn.
 */
#include "play/score/CharacterFlipper2.hpp"

#include <cmath>

#include "base/extensions/TweenExtensions.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void CharacterFlipper2::Fields(engine::FieldVisitor& v) {
    v.Field("Characters", Characters)
        .Field("Text", Text)
        .Field("background", background)
        .Field("border", border)
        .Field("CanvasGrp", CanvasGrp)
        .Field("CharacterSize", CharacterSize);
}

void CharacterFlipper2::FindParts() {
    if (!Text)
        Text = gameObject().GetComponentInChildren<engine::Label>(true);
    if (!CanvasGrp)
        CanvasGrp = gameObject().GetComponent<engine::CanvasGroup>();
}

void CharacterFlipper2::Start() {
    FindParts();
    if (auto* label = Text.Get()) {
        std::string strip;
        for (size_t i = 0; i < Characters.size(); ++i) {
            if (i > 0)
                strip += "<br>";
            strip += Characters[i];
        }
        label->SetText(strip);
    }
    Init(CharacterSize);
}

void CharacterFlipper2::Init(float size) {
    FindParts();
    CharacterSize = size;
    if (auto* label = Text.Get()) {
        // One line is exactly CharacterSize high, whatever the font's own line height.
        std::string text = label->Text();
        // The natural height is measured at neutral spacing, since an earlier factor would distort
        // it. A size of 75.4 and a natural height of 58 give a factor of 1.3.
        label->lineSpacing = 1;
        label->SetText("0");
        float natural = label->PreferredSize(0).y;
        if (natural > 0)
            label->lineSpacing = size / natural;
        label->SetText(text);
        label->wrap = false;
        label->verticalAlignment = engine::VerticalAlignment::Top;
        auto& t = label->gameObject().transform();
        t.anchorMin = t.anchorMax = {0.5f, 0.5f};
        t.pivot = {0.5f, 1.0f};
        t.size = {t.size.x, size * static_cast<float>(Characters.size())};
    }
    SetPosition(CharacterIndex);
}

float CharacterFlipper2::GetYPosition(float characterIndex) const {
    return CharacterSize / 2.0f + characterIndex * CharacterSize;
}

void CharacterFlipper2::SetPosition(float characterIndex) {
    float period = Period();
    if (period <= 0)
        return;
    // fmod keeps the sign, hence the shift for negatives: with 11 characters the period is 10, so
    // 12 becomes 2 and -3 becomes 7.
    float reduced = std::fmod(characterIndex, period);
    if (reduced < 0)
        reduced += period;
    CharacterIndex = reduced;
    if (auto* label = Text.Get()) {
        auto& t = label->gameObject().transform();
        t.localPosition = {t.localPosition.x, GetYPosition(reduced)};
    }
}

engine::Task<void> CharacterFlipper2::Animate(int newCharacterIndex, float time) {
    tween_.Kill();
    TargetIndex = newCharacterIndex;
    if (time <= 0) {
        SetPosition(static_cast<float>(newCharacterIndex));
        co_return;
    }
    auto self = engine::Ref<CharacterFlipper2>(this);
    // The end value stays unwrapped so the wheel keeps its direction: from 8 to 12 it passes 9 and
    // 0 and stops at 2.
    tween_ = engine::Tweens::Value(CharacterIndex, static_cast<float>(newCharacterIndex), time,
                                   [self](float value) {
                                       if (auto* wheel = self.Get())
                                           wheel->SetPosition(value);
                                   })
                 .SetEase(engine::Ease::OutQuad)
                 .SetLink(*this);
    co_await TweenExtensions::Task(tween_);
}

void CharacterFlipper2::SetAsEnabled() {
    wheelEnabled_ = true;
    if (auto* label = Text.Get())
        label->color.a = 1;
    if (auto* group = CanvasGrp.Get())
        group->alpha = 1;
}

void CharacterFlipper2::SetAsDisabled() {
    wheelEnabled_ = false;
    if (auto* label = Text.Get())
        label->color.a = 0;
    if (auto* group = CanvasGrp.Get())
        group->alpha = kDisabledOpacity;
}

char CharacterFlipper2::ShownCharacter() const {
    if (Characters.empty())
        return ' ';
    auto line = static_cast<size_t>(std::lround(CharacterIndex));
    return Characters[std::min(line, Characters.size() - 1)];
}

}  // namespace quillrun
