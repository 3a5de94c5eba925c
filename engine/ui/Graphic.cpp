#include "engine/ui/Graphic.hpp"

#include "engine/render/VecMath.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("Color", color).Field("RaycastTarget", raycastTarget);
}

Color Graphic::DrawColor(float alpha) const {
    Color c = Modulate(color, tint);
    c.a *= alpha;
    return c;
}

}  // namespace engine
