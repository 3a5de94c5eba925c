#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/render/Affine2.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

class DrawList;

// Base of everything drawn on the canvas (image, label, mesh). Drawn in tree order, so
// later siblings and children are on top; the topmost one whose rectangle holds the pointer
// and that is a raycast target receives pointer input.
// Scene fields: Color, RaycastTarget.
class Graphic : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kGraphic;
    using RoleType = Graphic;
    Graphic();
    ~Graphic() override;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplied into the colour by a button's colour transition.
    Color tint{1, 1, 1, 1};

    void Fields(FieldVisitor& v) override;

    // Adds the graphic's triangles; `world` maps its own space, `rect` is its rectangle
    // there and `alpha` the opacity of its fade groups.
    virtual void Draw(DrawList& list, const Affine2& world, const Rect& rect, float alpha) = 0;
    // Whether a point of its own space takes pointer input.
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
    // The colour drawn: colour times tint, with the fade.
    Color DrawColor(float alpha) const;

    // The triangles Draw gives for this placement, kept from the last call and made again
    // only when the placement, the fade, the pixel size, the colour or the look changed.
    const DrawList& Geometry(const Affine2& world, const Rect& rect, float alpha, float pixelSize);
    // Counts the times the geometry was made (a new count means new triangles).
    std::uint64_t GeometryVersion() const { return geometryVersion_; }
    // The size of the kept geometry and a digest of its runs (texture and length of each),
    // noted when it is made, so a frame reads them without touching the triangles.
    struct Shape {
        std::size_t vertices = 0;
        std::size_t indices = 0;
        std::uint64_t runs = 0;
        // Counts the times the triangles were made; a carried or moved geometry keeps it.
        std::uint64_t made = 0;
    };
    const Shape& GeometryShape() const { return shape_; }

protected:
    // Whether anything else Draw reads (shape, picture, text...) changed since the last
    // call; it notes the current look. Called every frame before the kept geometry is used.
    virtual bool LookChanged(const Rect& rect) {
        (void)rect;
        return false;
    }

private:
    struct Placement {
        Affine2 world;
        Rect rect;
        float alpha = 0;
        float pixelSize = 0;
        Color color;
        Color tint;
        // Bit for bit: the same bits make the same triangles, and one wide compare is
        // cheaper than twenty float ones on every element of every frame.
        bool operator==(const Placement& o) const { return std::memcmp(this, &o, sizeof(Placement)) == 0; }
    };
    static_assert(sizeof(Placement) == 20 * sizeof(float), "Placement must have no padding");
    std::unique_ptr<DrawList> geometry_;
    Placement placement_;
    std::uint64_t geometryVersion_ = 0;
    Shape shape_;
    // Turns carried by the kept triangles since they were last made.
    static constexpr int kMostCarried = 32;
    int carried_ = 0;
    Vec2 builtScale_;
};

}  // namespace engine
