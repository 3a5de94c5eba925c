/*
 * Runs the engine in an SDL window. Create opens the window and ties its renderer and notices to
 * the screen and Application; Run repeats Step until something ends the loop. Each Step pumps
 * events, advances the engine, builds the draw list, and then either draws and presents it or
 * waits for an event.
 */
#include "engine/host/SdlHost.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/host/Application.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options) {
    auto host = std::unique_ptr<SdlHost>(new SdlHost(options));
    host->window_ = SdlWindow::Open(options.window, Canvas::kReferenceSize);
    if (!host->window_)
        return nullptr;
    host->screen_.UseRenderer(&host->window_->GetRenderer());
    host->window_->onFocus = [](bool focused) { Application::SetFocus(focused); };
    host->window_->onPause = [](bool paused) { Application::SetPaused(paused); };
    return host;
}

SdlHost::SdlHost(const Options& options) : options_(options) {}

SdlHost::~SdlHost() {
    // The screen only borrows the window's renderer, so it lets go before the window is destroyed.
    screen_.UseRenderer(nullptr);
    window_.reset();
}

bool SdlHost::Step() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto ms = [frequency](Uint64 ticks) { return static_cast<double>(ticks) * 1000.0 / frequency; };
    Uint64 began = SDL_GetPerformanceCounter();
    if (!window_->PumpEvents())
        return false;
    Uint64 now = SDL_GetPerformanceCounter();
    // The first step has no earlier one to measure from, so it pretends one ran a sixtieth of a
    // second ago.
    if (lastCounter_ == 0)
        lastCounter_ = now - SDL_GetPerformanceFrequency() / 60;
    // A stall of 3 seconds counts as 100 ms.
    Duration delta{std::clamp(ms(now - lastCounter_), 0.0, 100.0)};
    lastCounter_ = now;
    engine_.Frame(delta);
    Renderer& renderer = window_->GetRenderer();
    Rect viewport = renderer.Viewport(Canvas::kReferenceSize.x, Canvas::kReferenceSize.y);
    // Canvas units per output pixel: a canvas 1080 wide in a viewport of 540 gives 2. The lower
    // bound of 1 avoids dividing by an empty viewport.
    const DrawList& list = screen_.BuildFrame(Canvas::kReferenceSize.x / std::max(1.0f, viewport.w), true);
    const Color background = screen_.Ui().BackgroundColor();
    if (window_->TakeExposed())
        gate_.Invalidate();
    if (!gate_.NeedsDrawing(list, background, viewport)) {
        const double work = ms(SDL_GetPerformanceCounter() - began);
        stats_.Add(Duration{work});
        // Forgets the last present, so the idle time is not recorded as a gap between two
        // presents.
        lastPresent_ = 0;
        // The frame a vsynced present would have taken, slept instead of spun.
        constexpr double kIdleFrameMs = 1000.0 / 60.0;
        // The wait is in whole milliseconds: after 10 ms of work it is 6, and with less than 1 ms
        // left there is none.
        if (work + 1.0 < kIdleFrameMs)
            window_->WaitForEvent(static_cast<int>(kIdleFrameMs - work));
        return true;
    }
    renderer.DrawFrame(list, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y, background, {0.05f, 0.04f, 0.09f, 1});
    // Timed before Show, which keeps a wait for vsync out of the work time.
    stats_.Add(Duration{ms(SDL_GetPerformanceCounter() - began)});
    renderer.Show();
    ++presented_;
    const Uint64 shown = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0)
        stats_.AddPresent(Duration{ms(shown - lastPresent_)});
    lastPresent_ = shown;
    return true;
}

int SdlHost::Run() {
    std::uint64_t frame = 0;
    int exitCode = 0;
    while (!engine_.QuitRequested() && Step()) {
        if (options_.frames > 0 && ++frame >= options_.frames)
            break;
    }
    if (!options_.screenshot.empty() && !screen_.SaveScreenshot(options_.screenshot))
        exitCode = 1;
    PrefsStore::Save();
    return engine_.QuitRequested() ? engine_.ExitCode() : exitCode;
}

}  // namespace engine
