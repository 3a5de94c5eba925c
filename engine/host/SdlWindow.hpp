#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Product.hpp"
#include "engine/host/WindowPlacement.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/VecMath.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window: a resizable portrait window with a vsynced renderer, whose events
// become pointer, text and key input in canvas units, plus focus and pause notices.
class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = Product::Current().name;
        bool hidden = false;
        Renderer::Backend backend = Renderer::Backend::Auto;
        // Where the window's size, position and full-screen state are kept between runs;
        // empty keeps nothing.
        std::string geometryFile;
    };

    // The window, or null with a log line when video or the window cannot start.
    static std::unique_ptr<SdlWindow> Open(const Options& options, Vec2 canvasSize);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads every pending event into Input; returns false once the window was asked to close.
    bool PumpEvents();
    bool QuitRequested() const { return quit_; }

    // Application focus (true when gained) and pause (true when the window is hidden or
    // minimised, false when it comes back).
    std::function<void(bool)> onFocus;
    std::function<void(bool)> onPause;

    Renderer& GetRenderer() { return *renderer_; }
    SDL_Window* Sdl() const { return window_; }
    // A window pixel (event coordinates) in canvas units.
    Vec2 ToCanvas(float windowX, float windowY) const;
    // F11: the whole screen, or back to the window it was.
    void ToggleFullscreen();
    bool IsFullscreen() const;

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<Renderer> renderer, Vec2 canvasSize);
    void Handle(const SDL_Event& event);
    void KeepGeometry();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Vec2 canvasSize_;
    bool quit_ = false;
    bool textInput_ = false;
    std::string geometryFile_;
    // The windowed place, kept while full screen so leaving it (and the next start) returns there.
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    WindowPlacement placement_;
    int settlingFrames_ = 30;
};

}  // namespace engine
