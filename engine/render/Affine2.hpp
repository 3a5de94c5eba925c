#pragma once

#include "engine/render/VecMath.hpp"

namespace engine {

// A 2-D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Local-to-world transforms of
// the UI tree, composed parent * child.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Identity() { return {}; }
    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translate, then rotate by degrees counter-clockwise, then scale: T * R * S.
    static Affine2 FromTrs(Vec2 translation, float degrees, Vec2 scale);
    // The same with the rotation's cosine and sine already known.
    static Affine2 FromTrs(Vec2 translation, float cosine, float sine, Vec2 scale);

    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    bool operator==(const Affine2&) const = default;
    // The inverse map; a degenerate map (zero scale) gives the identity-free zero map.
    Affine2 Inverse() const;
    // Length of the image of the unit x axis (the overall horizontal scale).
    float ScaleX() const;
    float ScaleY() const;
};

}  // namespace engine
