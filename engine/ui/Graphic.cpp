#include "engine/ui/Graphic.hpp"

#include "engine/render/DrawList.hpp"
#include "engine/render/VecMath.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("Color", color).Field("RaycastTarget", raycastTarget);
}

Graphic::Graphic() {
    AddRole(kRole);
}

Graphic::~Graphic() = default;

const DrawList& Graphic::Geometry(const Affine2& world, const Rect& rect, float alpha, float pixelSize) {
    Placement now{world, rect, alpha, pixelSize, color, tint};
    // Both are asked every time: the look notes itself as it is compared.
    bool lookChanged = LookChanged(rect);
    if (geometry_ && !lookChanged && now == placement_)
        return *geometry_;
    // Moved and nothing else: the same triangles, shifted.
    Placement moved = now;
    moved.world.tx = placement_.world.tx;
    moved.world.ty = placement_.world.ty;
    if (geometry_ && !lookChanged && moved == placement_) {
        geometry_->Translate({now.world.tx - placement_.world.tx, now.world.ty - placement_.world.ty});
        placement_ = now;
        ++geometryVersion_;
        return *geometry_;
    }
    if (!geometry_)
        geometry_ = std::make_unique<DrawList>();
    geometry_->Clear();
    geometry_->SetPixelSize(pixelSize);
    Draw(*geometry_, world, rect, alpha);
    placement_ = now;
    ++geometryVersion_;
    shape_ = {geometry_->Vertices().size(), geometry_->Indices().size(), 0};
    for (const auto& command : geometry_->Commands())
        shape_.runs = shape_.runs * 1000003u + reinterpret_cast<std::uintptr_t>(command.texture) * 31u +
                      static_cast<std::uint64_t>(command.indexCount);
    return *geometry_;
}

Color Graphic::DrawColor(float alpha) const {
    Color c = Modulate(color, tint);
    c.a *= alpha;
    return c;
}

}  // namespace engine
