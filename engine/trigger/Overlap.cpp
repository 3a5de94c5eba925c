/*
 * Tries each edge normal of both quads as an axis; one axis on which their projections are
 * disjoint proves there is no overlap.
 */
#include "engine/trigger/Overlap.hpp"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// True when some edge normal of `q` separates the two quads.
bool Separated(const Quad& q, const Quad& a, const Quad& b) {
    for (int i = 0; i < 4; ++i) {
        Vec2 edge = q[(i + 1) % 4] - q[i];
        Vec2 normal{-edge.y, edge.x};
        // Two equal corners give a zero normal, which projects every point to 0 and would pass for
        // a separation below.
        if (SquaredLength(normal) == 0)
            continue;
        float aMin = std::numeric_limits<float>::max();
        float aMax = std::numeric_limits<float>::lowest();
        float bMin = aMin;
        float bMax = aMax;
        for (const Vec2& p : a) {
            float d = Dot(normal, p);
            aMin = std::min(aMin, d);
            aMax = std::max(aMax, d);
        }
        for (const Vec2& p : b) {
            float d = Dot(normal, p);
            bMin = std::min(bMin, d);
            bMax = std::max(bMax, d);
        }
        // Spans 0..2 and 2..5 give 2 <= 2, so they count as apart.
        if (aMax <= bMin || bMax <= aMin)
            return true;
    }
    return false;
}

}  // namespace

bool QuadsOverlap(const Quad& a, const Quad& b) {
    return !Separated(a, a, b) && !Separated(b, a, b);
}

}  // namespace engine
