/*
 * Builds 2-D transforms from translation, rotation and scale, and takes them apart again through
 * the inverse and the axis lengths.
 */
#include "engine/render/Affine2.hpp"

#include <cmath>
#include <numbers>

namespace engine {

Affine2 Affine2::FromTrs(Vec2 translation, float degrees, Vec2 scale) {
    // Exactly zero degrees skips the trigonometry and writes true zeros into b and c.
    if (degrees == 0.0f)
        return {scale.x, 0, 0, scale.y, translation.x, translation.y};
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r);
    float sn = std::sin(r);
    return FromTrs(translation, cs, sn, scale);
}

Affine2 Affine2::FromTrs(Vec2 translation, float cosine, float sine, Vec2 scale) {
    return {cosine * scale.x, sine * scale.x, -sine * scale.y,
            cosine * scale.y, translation.x,  translation.y};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    // The determinant scales with area, so a uniform scale below about 1e-6 already counts as
    // degenerate and avoids a huge or infinite 1 / det.
    if (std::fabs(det) < 1e-12f)
        return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The offset is undone after the linear part, so it goes through the inverted matrix: scale 2
    // with tx 10 gives a 0.5 and tx -5, which takes 10 back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

float Affine2::ScaleX() const {
    return std::sqrt(a * a + b * b);
}
float Affine2::ScaleY() const {
    return std::sqrt(c * c + d * d);
}

}  // namespace engine
