/*
 * Reads single pixels from captured SDL surfaces and compares colours within a tolerance, so
 * render tests can check chosen points.
 */
#pragma once

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/render/VecMath.hpp"

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The colour of one pixel of an RGBA32 capture (row 0 at the top).
inline Color PixelAt(SDL_Surface* surface, int x, int y) {
    // A failed capture or a point outside the picture gives kClear instead of reading outside the
    // pixels.
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return kClear;
    // Rows are pitch bytes apart, which can exceed width * 4.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

// Alpha is not compared.
inline bool ColorNear(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace engine
