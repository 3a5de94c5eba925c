/*
 * Submits a DrawList to SDL with at most one geometry call per command, after mapping canvas units
 * (y up) to output pixels (y down). DrawFrame and Capture each choose the render target, work out
 * the letterbox and paint the background, then hand over to the shared Draw. Draw keeps the
 * converted geometry between calls, keyed by the list's stamp and its placement. Both factories go
 * through Create when OpenGL is wanted, and the Renderer they return owns the SDL renderer plus
 * any window or surface made for it.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/core/Log.hpp"
#include "engine/core/Product.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Texture.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC defines __SANITIZE_ADDRESS__. The test is nested
// because a compiler without __has_feature could not parse the call, even behind defined() in the
// same condition.
#define QUILLRUN_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLRUN_LEAK_CHECKED 1
#endif
#ifdef QUILLRUN_LEAK_CHECKED
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// Mesa's modules keep a few kilobytes for the life of the process and are unloaded when
// the GL library goes; LeakSanitizer then sees that memory as leaked from an unknown
// module. In sanitizer builds the modules stay loaded, so the memory stays reachable
// (and tests/lsan.supp can name them).
void PinGlDriverModules() {
#ifdef QUILLRUN_LEAK_CHECKED
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;
    for (const char* module : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // The handle is dropped on purpose: RTLD_NODELETE keeps the module mapped until the
        // process ends. A module that is not installed just yields null and is passed over.
        dlopen(module, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
#endif
}

// Rounds the edges, not the size, so rectangles that touch on the canvas still touch in pixels. At
// scale 1.5 with the viewport at 0, x 0..1 becomes 0..2 and x 1..2 becomes 2..3: no gap and no
// overlap, though the widths differ.
SDL_Rect ToPixels(const Rect& canvas, const Rect& viewport, float canvasHeight, float scale) {
    float x0 = viewport.x + canvas.x * scale;
    float x1 = viewport.x + canvas.XMax() * scale;
    // The flip makes the canvas top (YMax) the smaller pixel y. With canvas height 100, scale 2
    // and viewport.y 0, a rectangle at y 10 of height 20 covers pixel rows 140 to 180.
    float y0 = viewport.y + (canvasHeight - canvas.YMax()) * scale;
    float y1 = viewport.y + (canvasHeight - canvas.y) * scale;
    // floor is needed because a plain cast truncates towards zero: -0.7 + 0.5 = -0.2 must give -1,
    // not 0.
    int ix0 = static_cast<int>(std::floor(x0 + 0.5f));
    int iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    int ix1 = static_cast<int>(std::floor(x1 + 0.5f));
    int iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

}  // namespace

// The match is exact and case-sensitive; an unset variable or any other value gives the fallback.
Renderer::Backend Renderer::BackendFromEnvironment(Backend fallback) {
    const char* env = std::getenv(Product::Current().Variable("RENDERER").c_str());
    if (env == nullptr)
        return fallback;
    if (std::strcmp(env, "software") == 0)
        return Backend::Software;
    if (std::strcmp(env, "opengl") == 0)
        return Backend::OpenGl;
    return fallback;
}

// A browser's WebGL is OpenGL ES 2 to SDL.
#if defined(__EMSCRIPTEN__)
constexpr const char* kGlDriver = "opengles2";
#else
constexpr const char* kGlDriver = "opengl";
#endif

// Auto and OpenGl behave alike here: both try the GL driver and drop to software when it is absent
// or fails. `name` is written only on success and tells the caller which of the two it got. Vsync
// is requested only for the GL renderer.
SDL_Renderer* Renderer::Create(SDL_Window* window, Backend backend, bool vsync, std::string& name) {
    Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (backend != Backend::Software) {
        PinGlDriverModules();
        // SDL batches draw calls only when it picks the driver itself; asked for one by name,
        // it sends every call alone unless told to batch. All drawing goes through SDL.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // SDL creates a renderer by driver index, so the index is looked up by name first.
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::strcmp(info.name, kGlDriver) != 0)
                continue;
            if (SDL_Renderer* r = SDL_CreateRenderer(
                    window, i, SDL_RENDERER_ACCELERATED | vsyncFlag | SDL_RENDERER_TARGETTEXTURE)) {
                name = "opengl";
                return r;
            }
            Log::Debugf("Render: OpenGL renderer unavailable ({}), using software", SDL_GetError());
        }
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (r != nullptr)
        name = "software";
    return r;
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, Backend backend, bool vsync) {
    std::string name;
    SDL_Renderer* r = Create(window, backend, vsync, name);
    if (r == nullptr) {
        Log::Errorf("Render: no renderer could be created: {}", SDL_GetError());
        return nullptr;
    }
    // The window stays the caller's, so it must outlive the renderer and is not destroyed with it.
    auto renderer = std::unique_ptr<Renderer>(new Renderer(window, r, false));
    renderer->name_ = name;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Offscreen(Backend backend) {
    if (backend != Backend::Software) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Debugf("Render: video could not start ({}), using software", SDL_GetError());
        } else if (SDL_Window* window = SDL_CreateWindow(Product::Current().name.c_str(), 0, 0, 64, 64,
                                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
            std::string name;
            SDL_Renderer* r = Create(window, backend, false, name);
            // Create may have fallen back to software on the hidden window. That result is
            // discarded, with its renderer destroyed before the window, in favour of the surface
            // renderer below.
            if (r != nullptr && name == "opengl") {
                auto renderer = std::unique_ptr<Renderer>(new Renderer(window, r, true));
                renderer->name_ = name;
                return renderer;
            }
            if (r != nullptr)
                SDL_DestroyRenderer(r);
            SDL_DestroyWindow(window);
        }
    }
    // Software drawing needs no window at all: a renderer on a surface, which also keeps
    // the video driver's GL modules unloaded.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (r == nullptr) {
        Log::Errorf("Render: no renderer could be created: {}", SDL_GetError());
        if (surface != nullptr)
            SDL_FreeSurface(surface);
        return nullptr;
    }
    auto renderer = std::unique_ptr<Renderer>(new Renderer(nullptr, r, false));
    // The SDL renderer draws into this surface, so it is kept here and freed only after the
    // renderer is destroyed.
    renderer->surface_ = surface;
    renderer->name_ = "software";
    return renderer;
}

Renderer::Renderer(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow)
    : window_(window), renderer_(renderer), ownsWindow_(ownsWindow) {}

Renderer::~Renderer() {
    // Order matters throughout. Textures are shared and can outlive this object, so they let go of
    // their copies while the SDL renderer still exists; the window and surface go last because the
    // renderer works on them.
    for (Texture* t : textures_)
        t->DropGpu();
    textures_.clear();
    if (target_ != nullptr)
        SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    if (ownsWindow_)
        SDL_DestroyWindow(window_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

Rect Renderer::Viewport(float canvasWidth, float canvasHeight) const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The smaller ratio makes the whole canvas fit. A 1080 x 1920 canvas in a 1920 x 1080 output
    // gets scale 0.5625, so it is 607.5 wide and starts at x 656.25, with no bars above or below.
    float scale = std::min(w / canvasWidth, h / canvasHeight);
    float vw = canvasWidth * scale;
    float vh = canvasHeight * scale;
    return {(w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh};
}

// Draws into whatever target the caller has set, which must already hold the background. DrawFrame
// and Capture share the one cached conversion, so alternating between them with different
// placements converts the list each time.
void Renderer::Draw(const DrawList& list, const Rect& viewport, float canvasHeight, float scale) {
    const auto& source = list.Vertices();
    const auto& commands = list.Commands();
    // A still screen keeps its list, so what is worked out from it is kept too and the
    // frame only submits it.
    const Converted now{list.Stamp(), viewport, canvasHeight, scale};
    if (!(now == converted_) || pixels_.size() != source.size() || spans_.size() != commands.size()) {
        // Canvas units (y up) to output pixels (y down).
        pixels_.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            // The whole vertex is copied first so that colour and texture coordinates carry over;
            // only the position is mapped.
            pixels_[i] = source[i];
            pixels_[i].position.x = viewport.x + source[i].position.x * scale;
            pixels_[i].position.y = viewport.y + (canvasHeight - source[i].position.y) * scale;
        }
        // Each command is handed only the vertices it uses: SDL reads every vertex it is
        // given on each call, which made a long list cost commands x vertices.
        const auto& indices = list.Indices();
        // Laid out in parallel with the list's indices, so a command's firstIndex is valid in both
        // arrays.
        local_.resize(indices.size());
        spans_.resize(commands.size());
        for (size_t c = 0; c < commands.size(); ++c) {
            const auto& command = commands[c];
            const int* from = indices.data() + command.firstIndex;
            // An empty command may start at the end of the indices, so from[0] is read only when
            // there is one.
            int lo = command.indexCount > 0 ? from[0] : 0;
            int hi = lo;
            for (int i = 0; i < command.indexCount; ++i) {
                lo = std::min(lo, from[i]);
                hi = std::max(hi, from[i]);
            }
            int* to = local_.data() + command.firstIndex;
            for (int i = 0; i < command.indexCount; ++i)
                to[i] = from[i] - lo;
            // Indices 40 41 42 40 42 43 give lo 40 and hi 43: they are stored as 0 1 2 0 2 3 with
            // the span {40, 4}.
            spans_[c] = {lo, command.indexCount > 0 ? hi - lo + 1 : 0};
        }
        converted_ = now;
    }
    // Untextured geometry takes its blend mode from the renderer, and the callers leave that at
    // NONE after painting the background. Without this line soft edges and translucent colours
    // would be drawn solid.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The whole canvas in pixels; viewport.w / scale gives back the canvas width. Every clip is
    // bounded by it, so shapes that reach past the canvas do not spill onto the bars.
    SDL_Rect full = ToPixels({0, 0, viewport.w / scale, canvasHeight}, viewport, canvasHeight, scale);
    for (size_t c = 0; c < commands.size(); ++c) {
        const auto& command = commands[c];
        if (command.indexCount == 0)
            continue;
        SDL_Rect clip = command.clip ? ToPixels(*command.clip, viewport, canvasHeight, scale) : full;
        SDL_Rect bounded;
        if (!SDL_IntersectRect(&clip, &full, &bounded))
            continue;
        SDL_RenderSetClipRect(renderer_, &bounded);
        SDL_Texture* texture = command.texture ? command.texture->GpuFor(*this) : nullptr;
        // Passing null on would make SDL draw the triangles in plain vertex colour, so a command
        // whose texture has no renderer copy is left out.
        if (command.texture != nullptr && texture == nullptr)
            continue;
        // The vertex pointer starts at the span's first vertex, which is what the rebased indices
        // count from.
        SDL_RenderGeometry(renderer_, texture, pixels_.data() + spans_[c].first, spans_[c].count,
                           local_.data() + command.firstIndex, command.indexCount);
    }
    // A clip left set would also cut the background fill of the next frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::Present(const DrawList& list, float canvasWidth, float canvasHeight, const Color& clear,
                       const Color& letterbox) {
    DrawFrame(list, canvasWidth, canvasHeight, clear, letterbox);
    Show();
}

void Renderer::Show() {
    SDL_RenderPresent(renderer_);
}

void Renderer::DrawFrame(const DrawList& list, float canvasWidth, float canvasHeight, const Color& clear,
                         const Color& letterbox) {
    // A null target means the renderer's own output, which Viewport measures next.
    SDL_SetRenderTarget(renderer_, nullptr);
    // Clamps before scaling, so out-of-range colours saturate instead of wrapping: 0.5 gives 128,
    // 1.7 gives 255.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Rect viewport = Viewport(canvasWidth, canvasHeight);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Each full-screen pass costs a CPU rasteriser milliseconds at 1080 x 1920: the bars are
    // cleared only when the canvas leaves some, and the canvas's own colour is laid only
    // when the list does not open by covering it opaquely (a screen's background does).
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.w < static_cast<float>(outputWidth) ||
                      viewport.h < static_cast<float>(outputHeight);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, byte(letterbox.r), byte(letterbox.g), byte(letterbox.b), 255);
        // This paints the whole output, canvas area included, so it has to come before the canvas
        // fill.
        SDL_RenderClear(renderer_);
    }
    if (!list.OpensWithOpaqueCover({0, 0, canvasWidth, canvasHeight})) {
        SDL_FRect area{viewport.x, viewport.y, viewport.w, viewport.h};
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderFillRectF(renderer_, &area);
    }
    Draw(list, viewport, canvasHeight, viewport.w / canvasWidth);
}

SDL_Surface* Renderer::Capture(const DrawList& list, float canvasWidth, float canvasHeight, int width,
                               int height, const Color& clear) {
    // The target is kept for the next capture of the same size.
    if (target_ != nullptr && (targetWidth_ != width || targetHeight_ != height)) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (target_ == nullptr) {
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        // Recorded even when creation failed; target_ is then null, so the next capture tries
        // again whatever its size.
        targetWidth_ = width;
        targetHeight_ = height;
    }
    SDL_Texture* target = target_;
    if (target == nullptr) {
        Log::Errorf("Render: screenshot target {}x{} could not be made: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderTarget(renderer_, target);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    // Covers the whole target, so any bars around the canvas take the clear colour too; captures
    // have no separate letterbox colour.
    SDL_RenderClear(renderer_);
    // The same fit as Viewport, but worked out from the requested size.
    float scale = std::min(width / canvasWidth, height / canvasHeight);
    Rect viewport{(width - canvasWidth * scale) * 0.5f, (height - canvasHeight * scale) * 0.5f,
                  canvasWidth * scale, canvasHeight * scale};
    Draw(list, viewport, canvasHeight, scale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Reads from the current target, so it must run before the target is set back to the output.
    if (surface != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                   surface->pixels, surface->pitch) != 0) {
        Log::Errorf("Render: screenshot pixels could not be read: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    return surface;
}

bool Renderer::SaveScreenshot(const DrawList& list, float canvasWidth, float canvasHeight, int width,
                              int height, const Color& clear, const std::string& path) {
    SDL_Surface* surface = Capture(list, canvasWidth, canvasHeight, width, height, clear);
    if (surface == nullptr)
        return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        Log::Errorf("Render: screenshot {} could not be written: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
