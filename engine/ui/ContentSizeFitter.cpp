/*
 * Resizes an element to the preferred size of its layout group or, failing that, its label, on the
 * axes set to fit.
 */
#include "engine/ui/ContentSizeFitter.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v.Field("HorizontalFit", horizontalFit).Field("VerticalFit", verticalFit);
}

void ContentSizeFitter::Apply() {
    if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained)
        return;
    Transform& t = transform();
    // Starting from the current size leaves an element with neither of them unchanged.
    Vec2 preferred = t.size;
    if (auto* group = gameObject().GetComponent<LayoutGroup>()) {
        preferred = group->PreferredSize();
    } else if (auto* label = gameObject().GetComponent<Label>()) {
        // A width that is not being fitted is passed on, so the height can be measured for it;
        // otherwise 0 is passed.
        preferred = label->PreferredSize(horizontalFit == Fit::Unconstrained ? t.size.x : 0);
    }
    // Growing keeps the pivot where it is, so a content anchored at the top grows downwards.
    if (horizontalFit == Fit::PreferredSize)
        t.SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == Fit::PreferredSize)
        t.SetSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine
