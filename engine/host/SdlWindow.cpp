/*
 * Opens the application's SDL window, restores and saves its place, and turns SDL events into
 * calls on Input, Application and the two notice handlers. Open builds the window and its renderer
 * before an SdlWindow takes them over. From then on PumpEvents runs once a frame, passing queued
 * events to Handle, and pointer positions go through ToCanvas on the way. The destructor writes
 * the geometry back while the window still exists.
 */
#include "engine/host/SdlWindow.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/Application.hpp"
#include "engine/host/WindowGeometry.hpp"
#include "engine/input/Input.hpp"

namespace engine {
namespace {

// The product's picture in the title bar and the task switcher; the window goes on without it.
void SetIcon(SDL_Window* window) {
    const std::string& icon = Product::Current().icon;
    if (icon.empty())
        return;
    auto file = Resources::Find(icon);
    SDL_Surface* picture = file ? IMG_Load(file->c_str()) : nullptr;
    if (picture == nullptr) {
        Log::Warningf("Host: no window icon {}: {}", icon, file ? IMG_GetError() : "not found");
        return;
    }
    SDL_SetWindowIcon(window, picture);
    // SDL_SetWindowIcon copies the pixels, so the surface can be freed at once.
    SDL_FreeSurface(picture);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, Vec2 canvasSize) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("Host: video could not start: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = options.width;
    int height = options.height;
    bool fullscreen = false;
    if (auto saved =
            options.geometryFile.empty() ? std::nullopt : WindowGeometry::Load(options.geometryFile)) {
        width = saved->width;
        height = saved->height;
        fullscreen = saved->fullscreen;
        // A place on a display that is gone (unplugged, another machine) is not used.
        SDL_Point centre{saved->x + saved->width / 2, saved->y + saved->height / 2};
        // The centre decides: a 400x800 window saved at (1920, 100) has its centre at (2120, 500),
        // so a display covering that point must exist. If none does, the window is centred, but
        // the saved size and full-screen state still apply.
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) {
                x = saved->x;
                y = saved->y;
                break;
            }
        }
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (window == nullptr) {
        Log::Errorf("Host: window could not be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SetIcon(window);
    auto renderer = Renderer::ForWindow(window, options.backend, true);
    if (!renderer) {
        // Nothing owns the window yet, so it has to be destroyed by hand on this path. After the
        // SdlWindow below is made, its destructor does that.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    Log::Debugf("Host: window {}x{} with the {} renderer", width, height, renderer->Name());
    auto result = std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(renderer), canvasSize));
    result->geometryFile_ = options.geometryFile;
    // The x and y passed to SDL may be the "centred" marker rather than real coordinates, so the
    // position is read back from the window before it is recorded.
    int requestedX = 0, requestedY = 0;
    SDL_GetWindowPosition(window, &requestedX, &requestedY);
    result->placement_.Requested(requestedX, requestedY);
    // Full screen comes last and through ToggleFullscreen, which first notes the windowed
    // rectangle that KeepGeometry will need.
    if (fullscreen)
        result->ToggleFullscreen();
    return result;
}

bool SdlWindow::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit and one more, so a non-zero
    // result matches either kind of full screen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
    if (!IsFullscreen()) {
        // Taken before the switch, because in full screen SDL would no longer report the windowed
        // rectangle. Leaving full screen keeps the values noted on entry.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    }
    if (SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warningf("Host: full screen not available: {}", SDL_GetError());
}

void SdlWindow::KeepGeometry() {
    if (geometryFile_.empty())
        return;
    WindowGeometry g;
    g.fullscreen = IsFullscreen();
    // In full screen the rectangle saved is the windowed one, so that the next start has a normal
    // size to return to.
    if (g.fullscreen) {
        g.x = windowedX_;
        g.y = windowedY_;
        g.width = windowedW_;
        g.height = windowedH_;
    } else {
        SDL_GetWindowPosition(window_, &g.x, &g.y);
        SDL_GetWindowSize(window_, &g.width, &g.height);
    }
    // placement_ was told the position requested in Open and those seen while the window settled;
    // it turns the current position into the one to ask for next time.
    g.x = placement_.RequestX(g.x);
    g.y = placement_.RequestY(g.y);
    // A smaller rectangle is not written, which leaves an earlier file as it was.
    if (g.width >= WindowGeometry::kMinWidth && g.height >= WindowGeometry::kMinHeight)
        g.Save(geometryFile_);
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<Renderer> renderer, Vec2 canvasSize)
    : window_(window), renderer_(std::move(renderer)), canvasSize_(canvasSize) {}

SdlWindow::~SdlWindow() {
    // Reads position, size and flags from the live window, so it must run before
    // SDL_DestroyWindow.
    KeepGeometry();
    if (textInput_)
        SDL_StopTextInput();
    // The renderer draws into the window and therefore goes first; left to the member's own
    // destructor, it would outlive the window.
    renderer_.reset();
    SDL_DestroyWindow(window_);
}

Vec2 SdlWindow::ToCanvas(float windowX, float windowY) const {
    int ww = 1;
    int wh = 1;
    int ow = 1;
    int oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_->Sdl(), &ow, &oh);
    // Events come in window units, which on a high-DPI display are larger than pixels. Take a
    // 540x960 window with 1080x1920 pixels of output and a canvas of 1080x1920 filling it: point
    // (270, 240) becomes pixel (540, 480) and then canvas point (540, 1440), since canvas y grows
    // upwards.
    float px = windowX * static_cast<float>(ow) / static_cast<float>(ww);
    float py = windowY * static_cast<float>(oh) / static_cast<float>(wh);
    Rect viewport = renderer_->Viewport(canvasSize_.x, canvasSize_.y);
    // One scale taken from the width serves both axes, which relies on the viewport having the
    // canvas's proportions. A point in the bars beside the viewport is not clamped and lands
    // outside the canvas.
    float scale = viewport.w / canvasSize_.x;
    return {(px - viewport.x) / scale, canvasSize_.y - (py - viewport.y) / scale};
}

bool SdlWindow::PumpEvents() {
    // SDL is told only when the wish changes; textInput_ remembers what it was last told, and the
    // destructor uses it too.
    if (Input::TextInputWanted() != textInput_) {
        textInput_ = Input::TextInputWanted();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    // A window manager may move a new window after it is made, so the position is read again for a
    // number of frames. Full screen pauses the count, because the position then says nothing about
    // the windowed place.
    if (settlingFrames_ > 0 && !IsFullscreen()) {
        --settlingFrames_;
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        placement_.Settled(x, y);
    }
    return !quit_;
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Once a close is accepted, quit_ stays true and listeners are not asked again. A held
            // close leaves it false, and the next SDL_QUIT asks anew.
            quit_ = quit_ || Application::AskToClose();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; those are skipped, because the finger
            // events below already deliver it.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Input::PointerDown(
                    0, ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Input::PointerUp(
                    0, ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::PointerMove(
                    0, ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1;
            int wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // Finger positions are fractions of the window from 0 to 1, so they are scaled to
            // window units, which ToCanvas expects.
            Vec2 p = ToCanvas(event.tfinger.x * ww, event.tfinger.y * wh);
            // Id 0 belongs to the mouse, so fingers start at 1: finger 0 becomes 1 and finger 1005
            // becomes 6.
            int id = 1 + static_cast<int>(event.tfinger.fingerId % 1000);
            if (event.type == SDL_FINGERDOWN)
                Input::PointerDown(id, p);
            else if (event.type == SDL_FINGERUP)
                Input::PointerUp(id, p);
            else
                Input::PointerMove(id, p);
            break;
        }
        case SDL_TEXTINPUT:
            Input::TextTyped(event.text.text);
            break;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    Input::KeyPressed(Input::Key::Backspace);
                    break;
                case SDLK_DELETE:
                    Input::KeyPressed(Input::Key::Delete);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    Input::KeyPressed(Input::Key::Return);
                    break;
                case SDLK_LEFT:
                    Input::KeyPressed(Input::Key::Left);
                    break;
                case SDLK_RIGHT:
                    Input::KeyPressed(Input::Key::Right);
                    break;
                case SDLK_HOME:
                    Input::KeyPressed(Input::Key::Home);
                    break;
                case SDLK_END:
                    Input::KeyPressed(Input::Key::End);
                    break;
                case SDLK_ESCAPE:
                    Input::KeyPressed(Input::Key::Escape);
                    break;
                case SDLK_SPACE:
                    Input::KeyPressed(Input::Key::Space);
                    break;
                case SDLK_TAB:
                    Input::KeyPressed((event.key.keysym.mod & KMOD_SHIFT) ? Input::Key::BackTab
                                                                          : Input::Key::Tab);
                    break;
                case SDLK_UP:
                    Input::KeyPressed(Input::Key::Up);
                    break;
                case SDLK_DOWN:
                    Input::KeyPressed(Input::Key::Down);
                    break;
                case SDLK_F11:
                    // The window acts on this key itself and still passes it on to Input.
                    ToggleFullscreen();
                    Input::KeyPressed(Input::Key::F11);
                    break;
                case SDLK_b:
                    Input::KeyPressed(Input::Key::B);
                    break;
                case SDLK_h:
                    Input::KeyPressed(Input::Key::H);
                    break;
                default: {
                    const SDL_Keycode sym = event.key.keysym.sym;
                    // Counts on both SDL ranges and the Digit keys of Input::Key running in order:
                    // for 3, sym - SDLK_1 is 2, giving the key two after Digit1. The keypad has
                    // key codes of its own, hence the second range.
                    if (sym >= SDLK_1 && sym <= SDLK_9)
                        Input::KeyPressed(
                            static_cast<Input::Key>(static_cast<int>(Input::Key::Digit1) + (sym - SDLK_1)));
                    else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
                        Input::KeyPressed(static_cast<Input::Key>(static_cast<int>(Input::Key::Digit1) +
                                                                  (sym - SDLK_KP_1)));
                    break;
                }
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // The handlers are assigned only after Open has returned, so an unset one is
                    // skipped.
                    if (onFocus)
                        onFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocus)
                        onFocus(false);
                    break;
                // Minimising and hiding both count as a pause and may follow one another;
                // Application::SetPaused ignores the repeat.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (onPause)
                        onPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (onPause)
                        onPause(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
