#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/render/VecMath.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Texture;

namespace engine {

class DrawList;
class Texture;

// Turns draw lists into pixels through an SDL renderer: on a window (the desktop host) or
// on an off-screen target of any size (screenshots). OpenGL first, for its speed and
// filtering on Mesa; SDL's software renderer when OpenGL cannot be created.
class Renderer {
public:
    enum class Backend { Auto, OpenGl, Software };

    // A renderer for an existing window; vsync only matters for the desktop host.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, Backend backend, bool vsync);
    // A renderer that draws only into captures: OpenGL on a hidden window (SDL's offscreen
    // driver in headless runs), else software on a surface, which needs no video at all.
    static std::unique_ptr<Renderer> Offscreen(Backend backend);
    // The backend asked for by <prefix>_RENDERER ("software", "opengl"; Product), else `fallback`.
    static Backend BackendFromEnvironment(Backend fallback);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "opengl" or "software".
    const std::string& Name() const { return name_; }
    SDL_Renderer* Sdl() const { return renderer_; }

    // Draws the canvas (canvasSize units) letterboxed into the current output, then shows it.
    void Present(const DrawList& list, float canvasWidth, float canvasHeight, const Color& clear,
                 const Color& letterbox);
    // Present in two steps: the drawing, then showing it (where a vsync wait happens).
    void DrawFrame(const DrawList& list, float canvasWidth, float canvasHeight, const Color& clear,
                   const Color& letterbox);
    void Show();
    // Draws into an off-screen target of width x height pixels and returns its pixels
    // (RGBA32; the caller frees the surface), or null with a log line.
    SDL_Surface* Capture(const DrawList& list, float canvasWidth, float canvasHeight, int width, int height,
                         const Color& clear);
    // Capture, then write the surface as PNG; false with a log line on failure.
    bool SaveScreenshot(const DrawList& list, float canvasWidth, float canvasHeight, int width, int height,
                        const Color& clear, const std::string& path);
    // The letterboxed placement of the canvas in the current output, in pixels.
    Rect Viewport(float canvasWidth, float canvasHeight) const;

    // Texture bookkeeping (Texture calls these).
    void Remember(Texture* texture) { textures_.insert(texture); }
    void Forget(Texture* texture) { textures_.erase(texture); }

private:
    Renderer(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow);
    static SDL_Renderer* Create(SDL_Window* window, Backend backend, bool vsync, std::string& name);
    void Draw(const DrawList& list, const Rect& viewport, float canvasHeight, float scale);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Surface* surface_ = nullptr;  // the target of a window-less software renderer
    std::string name_;
    std::unordered_set<Texture*> textures_;
    // The last list as it is submitted: its vertices in output pixels, each command's
    // indices counted from the first vertex it uses, and what they were worked out from.
    std::vector<SDL_Vertex> pixels_;
    std::vector<int> local_;
    struct Span {
        int first = 0;
        int count = 0;
    };
    std::vector<Span> spans_;
    struct Converted {
        std::uint64_t stamp = ~std::uint64_t{0};
        Rect viewport;
        float canvasHeight = 0;
        float scale = 0;
        bool operator==(const Converted&) const = default;
    };
    Converted converted_;
    SDL_Texture* target_ = nullptr;  // the capture target, kept between captures
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace engine
