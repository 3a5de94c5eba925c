#include "engine/ui/Graphic.hpp"

#include <cmath>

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
    // Turned, moved or stretched a little: the triangles depend on the world only through
    // its scale (corner segments, one-pixel edges), so while the scale stays within a small
    // share of the one they were made at, the kept ones are carried by the change. A true
    // rebuild every so often keeps the rounding of repeated changes from adding up.
    moved.world = placement_.world;
    if (geometry_ && !lookChanged && moved == placement_ && carried_ < kMostCarried &&
        std::fabs(placement_.world.Determinant()) > 1e-12f) {
        constexpr float kScaleShare = 0.02f;
        const bool near = std::fabs(now.world.ScaleX() - builtScale_.x) <= kScaleShare * builtScale_.x &&
                          std::fabs(now.world.ScaleY() - builtScale_.y) <= kScaleShare * builtScale_.y &&
                          now.world.Determinant() * placement_.world.Determinant() > 0;
        if (near) {
            geometry_->Transform(now.world * placement_.world.Inverse());
            placement_ = now;
            ++carried_;
            ++geometryVersion_;
            return *geometry_;
        }
    }
    carried_ = 0;
    if (!geometry_)
        geometry_ = std::make_unique<DrawList>();
    geometry_->Clear();
    geometry_->SetPixelSize(pixelSize);
    Draw(*geometry_, world, rect, alpha);
    placement_ = now;
    builtScale_ = {world.ScaleX(), world.ScaleY()};
    ++geometryVersion_;
    shape_ = {geometry_->Vertices().size(), geometry_->Indices().size(), 0, shape_.made + 1};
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
