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
    engine::Duration wall = std::chrono::steady_clock::now() - start;
    EXPECT_GE(wall.count(), (11 * engine::HeadlessHost::kFrame).count());
    EXPECT_NEAR(host.GetEngine().GetClock().Now().time_since_epoch().count(),
                (12 * engine::HeadlessHost::kFrame).count(), 1e-6)
        << "game time still advances by fixed steps";
}

}  // namespace
