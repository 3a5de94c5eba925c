#pragma once

#include <array>

#include "engine/render/VecMath.hpp"

namespace engine {

// A rectangle after rotation and scale: its four corners in order around it.
using Quad = std::array<Vec2, 4>;

// Whether two such rectangles share area (separating axis test); touching edges do not count.
bool QuadsOverlap(const Quad& a, const Quad& b);

}  // namespace engine
