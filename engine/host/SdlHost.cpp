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
    screen_.UseRenderer(nullptr);
    window_.reset();
}

bool SdlHost::Step() {
    Uint64 began = SDL_GetPerformanceCounter();
    if (!window_->PumpEvents())
        return false;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0)
        lastCounter_ = now - SDL_GetPerformanceFrequency() / 60;
    Duration delta{std::clamp(
        static_cast<double>(now - lastCounter_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()),
        0.0, 100.0)};
    lastCounter_ = now;
    engine_.Frame(delta);
    Rect viewport = window_->GetRenderer().Viewport(Canvas::kReferenceSize.x, Canvas::kReferenceSize.y);
    const DrawList& list = screen_.BuildFrame(Canvas::kReferenceSize.x / std::max(1.0f, viewport.w), true);
    window_->GetRenderer().DrawFrame(list, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y,
                                     screen_.Ui().BackgroundColor(), {0.05f, 0.04f, 0.09f, 1});
    stats_.Add(Duration{static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency())});
    window_->GetRenderer().Show();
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
