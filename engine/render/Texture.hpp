#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

// A picture in CPU memory (RGBA32 surface) with its copy on the renderer made on first
// draw. The CPU copy is what layout and hit tests use, so nothing needs a renderer
// until a frame is rasterised.
class Texture {
public:
    // Takes ownership of the surface, converting it to RGBA32 when needed.
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    SDL_Surface* Surface() const { return surface_; }
    // Replaces the pixels; the renderer copy is made again on the next draw.
    void Replace(SDL_Surface* surface);

    // Renderer side, used by Renderer only.
    SDL_Texture* GpuFor(Renderer& renderer);
    void DropGpu();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    Renderer* gpuOwner_ = nullptr;
    bool gpuStale_ = true;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
