/*
 * On each Update, divides Size by the element's overall horizontal scale to get a base font size,
 * then uses it as it is or, with Fit, searches downward for one whose text fits the box.
 */
#include "presentation/layout/ScaleFontSize.hpp"

#include <cmath>

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void ScaleFontSize::Fields(engine::FieldVisitor& v) {
    v.Field("Size", Size).Field("Fit", Fit).Field("MinRatio", MinRatio);
}

float ScaleFontSize::FittedSize(float size, float floor, const std::function<bool(float)>& fits) {
    float s = std::floor(size);
    // The last size is returned untested: from 21 with a floor of 8.4, 9 is still tried, then 8 is
    // taken whether it fits or not.
    while (s > floor && !fits(s))
        s -= 1;
    return std::max(s, std::floor(floor));
}

void ScaleFontSize::Update() {
    if (!_text)
        _text = gameObject().GetComponent<engine::Label>();
    auto* label = _text.Get();
    if (!label)
        return;
    float scale = transform().LossyScale().x;
    // A Size of 14 under a scale of 0.5 gives 28, which shows as 14.
    float base = scale > 0 ? std::floor(static_cast<float>(Size) / scale) : static_cast<float>(Size);
    if (!Fit) {
        label->fontSize = base;
        return;
    }
    engine::Vec2 box = transform().size;
    // Laying the text out is dear: only a new text, box or size is measured again.
    if (label->Text() == fittedText_ && box == fittedBox_ && base == fittedBase_) {
        label->fontSize = fitted_;
        return;
    }
    fittedText_ = label->Text();
    fittedBox_ = box;
    fittedBase_ = base;
    fitted_ = FittedSize(base, base * MinRatio, [label, box](float size) {
        label->fontSize = size;
        engine::Vec2 need = label->PreferredSize(label->wrap ? box.x : 0.0f);
        return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
    });
    // The search leaves the label at the last size it tried, which need not be the result.
    label->fontSize = fitted_;
}

}  // namespace quillrun
