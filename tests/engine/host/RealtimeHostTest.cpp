#include <gtest/gtest.h>

#include <chrono>

#include "engine/host/HeadlessHost.hpp"

namespace {

// In real time the host paces its fixed steps to the wall clock; without it a run of frames
// waits for nothing.
TEST(RealtimeHost, PacesFramesToTheWallClock) {
    engine::HeadlessHost host;
    host.SetRealtime(true);
    auto start = std::chrono::steady_clock::now();
    host.RunFrames(12);
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wallMs, 11 * engine::HeadlessHost::kFrameMs);
    EXPECT_NEAR(host.GetEngine().GetClock().NowMs(), 12 * engine::HeadlessHost::kFrameMs, 1e-6)
        << "game time still advances by fixed steps";
}

}  // namespace
