/*
 * Turns an engine's UI into a draw list and, on request, into pixels or a PNG. Building the list
 * needs no renderer; Capture and SaveScreenshot get one from Render, either the one lent through
 * UseRenderer or an offscreen one made on first need and kept. Pointer calls go to the shared
 * Input state, which is reset when a screen is made and again when it is destroyed.
 */
#include "engine/host/Screen.hpp"

#include <SDL.h>

#include "engine/audio/Audio.hpp"
#include "engine/host/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/UiComponents.hpp"

namespace engine {

Screen::Screen(Engine& engine)
    : engine_(engine), ui_(engine), backend_(Renderer::BackendFromEnvironment(Renderer::Backend::Auto)) {
    RegisterUiComponents(engine.GetRegistry());
    Input::Reset();
}

Screen::~Screen() {
    renderer_.reset();
    Input::Reset();
}

const DrawList& Screen::BuildFrame(float pixelSize, bool afterFrame) {
    list_.SetPixelSize(pixelSize);
    ui_.BuildDrawList(list_, afterFrame);
    return list_;
}

Renderer* Screen::Render() {
    if (external_ != nullptr)
        return external_;
    if (!renderer_) {
        // Headless drawing goes through the offscreen video driver unless a display was chosen.
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
            // SDL picks its driver when video starts, so the hint has to be set before the
            // renderer is made.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        // A failed attempt leaves this null, so the next capture tries again.
        renderer_ = Renderer::Offscreen(backend_);
    }
    return renderer_.get();
}

SDL_Surface* Screen::Capture(int width, int height) {
    Renderer* renderer = Render();
    if (renderer == nullptr)
        return nullptr;
    // Canvas units per output pixel: a picture half as wide as the canvas gives 2.
    list_.SetPixelSize(Canvas::kReferenceSize.x / static_cast<float>(width));
    ui_.BuildDrawList(list_);
    return renderer->Capture(list_, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y, width, height,
                             ui_.BackgroundColor());
}

bool Screen::SaveScreenshot(const std::string& path, int width, int height) {
    Renderer* renderer = Render();
    if (renderer == nullptr)
        return false;
    list_.SetPixelSize(Canvas::kReferenceSize.x / static_cast<float>(width));
    ui_.BuildDrawList(list_);
    return renderer->SaveScreenshot(list_, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y, width, height,
                                    ui_.BackgroundColor(), path);
}

void Screen::Shutdown() {
    AudioClip::Reset();
    Audio::Close();
    TextureCache::Reset();
    Font::Reset();
    // Last, so that what the caches hold is released while SDL is still running.
    SDL_Quit();
}

void Screen::PointerDown(Vec2 position, int pointerId) {
    Input::PointerDown(pointerId, position);
}
void Screen::PointerMove(Vec2 position, int pointerId) {
    Input::PointerMove(pointerId, position);
}
void Screen::PointerUp(Vec2 position, int pointerId) {
    Input::PointerUp(pointerId, position);
}

}  // namespace engine
