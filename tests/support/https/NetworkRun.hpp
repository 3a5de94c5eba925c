#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "engine/host/HeadlessHost.hpp"

namespace testsupport {

// Frames stepped in real time until a condition holds or a wall-clock bound passes, with
// the longest frame seen (the host's pacing sleep excluded): in wall-clock time, and in the
// main thread's own processor time, which a busy machine's scheduling does not inflate.
struct NetworkRun {
    bool done = false;
    int frames = 0;
    double worstFrameMs = 0.0;
    double worstFrameCpuMs = 0.0;
};

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

inline NetworkRun RunUntilWall(engine::HeadlessHost& host, const std::function<bool()>& done, double wallMs) {
    NetworkRun run;
    auto& engine = host.GetEngine();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(wallMs);
    while (!(run.done = done()) && std::chrono::steady_clock::now() < deadline) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ThreadCpuMs();
        engine.Frame(engine::HeadlessHost::kFrame);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        run.worstFrameMs = std::max(run.worstFrameMs, ms);
        run.worstFrameCpuMs = std::max(run.worstFrameCpuMs, ThreadCpuMs() - cpuStart);
        ++run.frames;
        // Paced as the real-time host paces, so requests meet frames as they do in the game.
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    return run;
}

}  // namespace testsupport
