/*
 * Keeps a picture's pixels in CPU memory and mirrors them to one renderer at a time. Replace
 * changes the CPU side and marks the mirror stale; GpuFor, called while drawing, creates or
 * refreshes it. The texture registers with the renderer holding its mirror, so whichever of the
 * two dies first can tell the other.
 */
#include "engine/render/Texture.hpp"

#include <SDL.h>

#include <cassert>

#include "engine/render/Renderer.hpp"

namespace engine {
namespace {

// Consumes its argument: the result is either the same surface or a converted one, with the input
// freed. A failed conversion gives null.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
    Replace(surface);
}

Texture::~Texture() {
    if (gpuOwner_ != nullptr)
        gpuOwner_->Forget(this);
    if (gpu_ != nullptr)
        SDL_DestroyTexture(gpu_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

void Texture::Replace(SDL_Surface* surface) {
    // Passing the texture's own surface, for instance after editing its pixels in place, must not
    // free it; it then only marks the mirror stale.
    if (surface_ != nullptr && surface_ != surface)
        SDL_FreeSurface(surface_);
    surface_ = ToRgba(surface);
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
    gpuStale_ = true;
}

SDL_Texture* Texture::GpuFor(Renderer& renderer) {
    if (surface_ == nullptr)
        return nullptr;
    // A GPU texture belongs to the renderer that made it, so a change of renderer discards the old
    // copy and starts afresh.
    if (gpuOwner_ != &renderer) {
        if (gpuOwner_ != nullptr) {
            gpuOwner_->Forget(this);
            if (gpu_ != nullptr)
                SDL_DestroyTexture(gpu_);
        }
        gpu_ = nullptr;
        gpuOwner_ = &renderer;
        renderer.Remember(this);
        gpuStale_ = true;
    }
    if (gpu_ != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(gpu_, nullptr, nullptr, &w, &h);
        // SDL textures cannot be resized, so a replacement of another size needs a new one.
        if (w != width_ || h != height_) {
            SDL_DestroyTexture(gpu_);
            gpu_ = nullptr;
        }
    }
    if (gpu_ == nullptr) {
        gpu_ = SDL_CreateTexture(renderer.Sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_,
                                 height_);
        if (gpu_ == nullptr)
            return nullptr;
        SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
        gpuStale_ = true;
    }
    if (gpuStale_) {
        SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch);
        gpuStale_ = false;
    }
    return gpu_;
}

// Does not call Forget: the renderer is looping over its set at this point, and erasing from it
// would break the loop.
void Texture::DropGpu() {
    // The renderer is going away and frees its textures itself.
    gpu_ = nullptr;
    gpuOwner_ = nullptr;
    gpuStale_ = true;
}

}  // namespace engine
