#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/host/Engine.hpp"
#include "engine/host/FrameGate.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/host/Screen.hpp"
#include "engine/host/SdlWindow.hpp"

namespace engine {

// The desktop host: a real-time frame loop in a window, the canvas letterboxed into it.
// Frame time is the real time between frames, capped so a stall does not make one giant
// step. A frame that shows nothing new is neither drawn nor presented: the loop then
// sleeps out the rest of a 60 Hz frame, waking at once for input. Quitting flushes the
// PrefsStore.
class SdlHost {
public:
    struct Options {
        SdlWindow::Options window;
        std::uint64_t frames = 0;  // stop after this many frames; 0 runs until closed
        std::string screenshot;    // after the last frame, save the canvas here
    };

    // Null (logged) when no window can be opened.
    static std::unique_ptr<SdlHost> Create(const Options& options);
    ~SdlHost();

    Engine& GetEngine() { return engine_; }
    Screen& GetScreen() { return screen_; }
    SdlWindow& Window() { return *window_; }
    // Main-thread work of every frame so far (events, engine, draw list, drawing; the
    // wait for vsync left out), and the time between presents of frames drawn in a row.
    const FrameStats& Stats() const { return stats_; }
    // Frames drawn and presented so far; the others showed nothing new.
    std::uint64_t Presented() const { return presented_; }

    // One real-time frame: events, the engine's frame with the time since the last one,
    // drawing and presenting. False once the window was closed.
    bool Step();
    // Steps until the window closes, the engine asks to quit or the frame count is reached,
    // then saves the screenshot; returns the exit code (1 when the screenshot failed).
    int Run();

private:
    explicit SdlHost(const Options& options);

    Options options_;
    Engine engine_;
    Screen screen_{engine_};
    std::unique_ptr<SdlWindow> window_;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t lastPresent_ = 0;  // counter at the last present, 0 after a frame left undrawn
    std::uint64_t presented_ = 0;
    FrameGate gate_;
    FrameStats stats_;
};

}  // namespace engine
