#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/host/Engine.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/host/Screen.hpp"

namespace engine {

// Steps frames at a fixed rate as fast as the machine goes, so tests are deterministic and
// a 10 000 ms wait costs microseconds. In real time it paces the same frames at 60 a second
// of wall-clock time, so a run meets the network and workers as a window does.
class HeadlessHost {
public:
    static constexpr Duration kFrame{1000.0 / 60.0};
    static constexpr Duration kWorkerTimeout = std::chrono::seconds(60);

    HeadlessHost() = default;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Engine& GetEngine() { return engine_; }
    // Layout, scripted pointer input and screenshots; frames are drawn only when captured.
    Screen& GetScreen() { return screen_; }

    void SetRealtime(bool realtime) {
        realtime_ = realtime;
        nextFrame_ = std::chrono::steady_clock::now();
    }
    bool Realtime() const { return realtime_; }

    // Worker jobs count as instantaneous: each frame first waits for those in flight, so a
    // run gives the same frames every time (not in real time, where they take what they take).
    void Step() {
        if (realtime_) {
            // Paced to the deadline, not by a fixed sleep, so slow frames do not add up.
            nextFrame_ += std::chrono::duration_cast<std::chrono::microseconds>(kFrame);
            auto now = std::chrono::steady_clock::now();
            if (nextFrame_ > now) {
                std::this_thread::sleep_until(nextFrame_);
            } else if (now - nextFrame_ > std::chrono::milliseconds(250)) {
                nextFrame_ = now;  // far behind (a debugger stop): start pacing afresh
            }
            RunFrame();
            return;
        }
        if (!engine_.GetScheduler().WaitForWorkers(kWorkerTimeout)) {
            Log::Error("HeadlessHost: worker jobs still running after 60 s; going on without them");
        }
        RunFrame();
    }

    // From now on each frame also builds its draw list, as a window would, and is timed.
    void MeasureFrames() { measuring_ = true; }
    const FrameStats& Stats() const { return stats_; }
    void RunFrames(std::uint64_t frames) {
        for (std::uint64_t i = 0; i < frames && !engine_.QuitRequested(); ++i)
            Step();
    }
    // Runs frames until at least `wait` of clock time has passed (a duration, as Delay takes).
    void RunFor(Duration wait) {
        const TimePoint end = engine_.GetClock().Now() + wait;
        while (engine_.GetClock().Now() < end && !engine_.QuitRequested())
            Step();
    }
    // Runs until `done` holds (checked after each frame); false if it never did within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames = 100000) {
        for (std::uint64_t i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            if (engine_.QuitRequested())
                return false;
            Step();
        }
        return done();
    }

private:
    void RunFrame() {
        if (!measuring_) {
            engine_.Frame(kFrame);
            return;
        }
        // The work a window frame does on the main thread: the frame and its draw list
        // (the pacing and the wait for workers are the headless host's own). Its "present"
        // is the frame's end, so the time between two takes every wait in too.
        auto began = std::chrono::steady_clock::now();
        engine_.Frame(kFrame);
        screen_.BuildFrame(1.0f, true);
        auto ended = std::chrono::steady_clock::now();
        stats_.Add(ended - began);
        if (lastEnd_ != std::chrono::steady_clock::time_point{})
            stats_.AddPresent(ended - lastEnd_);
        lastEnd_ = ended;
    }

    Engine engine_;
    bool realtime_ = false;
    std::chrono::steady_clock::time_point nextFrame_{};
    Screen screen_{engine_};
    bool measuring_ = false;
    std::chrono::steady_clock::time_point lastEnd_{};
    FrameStats stats_;
};

}  // namespace engine
