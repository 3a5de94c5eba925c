/*
 * Each update turns Size into a font size that cancels the inherited scale, shrinks it if Fit
 * asks, lowers it to the group's size and writes it to the label. FontSizeGroup calls OwnSize on
 * these same components, so OwnSize must neither consult the group nor leave a trial size behind.
 */
#include "presentation/layout/ScaleFontSize.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/layout/FontSizeGroup.hpp"

namespace quillrun {

void ScaleFontSize::Fields(engine::FieldVisitor& v) {
    v.Field("Size", Size).Field("Fit", Fit).Field("MinRatio", MinRatio).Field("Group", Group);
}

float ScaleFontSize::FittedSize(float size, float floor, const std::function<bool(float)>& fits) {
    float s = std::floor(size);
    // With size 28 and floor 11.2 the trials run from 28 down to 12; if all fail, 11 is returned
    // unmeasured.
    while (s > floor && !fits(s))
        s -= 1;
    return std::max(s, std::floor(floor));
}

float ScaleFontSize::BaseSize() const {
    float scale = transform().LossyScale().x;
    // Size 14 under a scale of 0.5 gives 28; a scale of zero or less leaves Size as it is.
    return scale > 0 ? std::floor(static_cast<float>(Size) / scale) : static_cast<float>(Size);
}

float ScaleFontSize::OwnSize() {
    if (!_text)
        _text = gameObject().GetComponent<engine::Label>();
    auto* label = _text.Get();
    const float base = BaseSize();
    if (!label || !Fit)
        return base;
    engine::Vec2 box = transform().size;
    // Laying the text out is dear: only a new text, box or size is measured again.
    if (label->Text() == fittedText_ && box == fittedBox_ && base == fittedBase_)
        return fitted_;
    // The trials below write to the label itself, so its present size is kept and put back
    // afterwards.
    const float shown = label->fontSize;
    fittedText_ = label->Text();
    fittedBox_ = box;
    fittedBase_ = base;
    fitted_ = FittedSize(base, base * MinRatio, [label, box](float size) {
        label->fontSize = size;
        engine::Vec2 need = label->PreferredSize(label->wrap ? box.x : 0.0f);
        return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
    });
    label->fontSize = shown;
    return fitted_;
}

void ScaleFontSize::Update() {
    float size = OwnSize();
    auto* label = _text.Get();
    if (!label)
        return;
    if (!Group.empty()) {
        if (auto* group = gameObject().GetComponentInParent<FontSizeGroup>())
            size = std::min(size, group->SizeOf(Group));
    }
    label->fontSize = size;
}

}  // namespace quillrun
