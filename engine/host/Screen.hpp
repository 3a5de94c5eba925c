#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UiSystem.hpp"

struct SDL_Surface;

namespace engine {

class Engine;

// What a host shows of an engine: its UI system, and drawing on demand. The headless host
// draws only the frames it captures, through SDL's offscreen driver; the window host
// draws every frame to its window.
class Screen {
public:
    explicit Screen(Engine& engine);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    UiSystem& Ui() { return ui_; }
    // The renderer captures use; OpenGL first unless told otherwise (<prefix>_RENDERER or
    // this call, before the first capture).
    void SetBackend(Renderer::Backend backend) { backend_ = backend; }
    // "opengl" or "software" once a capture made the renderer; empty before.
    std::string RendererName() const { return renderer_ ? renderer_->Name() : std::string(); }

    // Lays out and builds the draw list of the current frame (no pixels); `pixelSize` is
    // the canvas units one output pixel covers (soft edges are one pixel wide). A host that
    // calls it right after the engine's frame passes `afterFrame`: the frame's own layout
    // pass is then used unless something was destroyed since.
    const DrawList& BuildFrame(float pixelSize = 1.0f, bool afterFrame = false);
    // Draws the frame at width x height pixels (the canvas scaled to fit); the caller frees it.
    SDL_Surface* Capture(int width = 1080, int height = 1920);
    // Draws the frame at the canvas's full size into a PNG file; false (logged) on failure.
    bool SaveScreenshot(const std::string& path, int width = 1080, int height = 1920);
    // Uses another renderer for captures (the window's).
    void UseRenderer(Renderer* renderer) { external_ = renderer; }

    // Frees what every screen shares (fonts, pictures, sound clips) and stops SDL; the
    // last thing a program does.
    static void Shutdown();

    // Scripted pointer input in canvas units, handled on the next frame.
    void PointerDown(Vec2 position, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void PointerUp(Vec2 position, int pointerId = 0);

private:
    Renderer* Render();

    Engine& engine_;
    UiSystem ui_;
    DrawList list_;
    Renderer::Backend backend_;
    std::unique_ptr<Renderer> renderer_;
    Renderer* external_ = nullptr;
};

}  // namespace engine
