#include <gtest/gtest.h>

#include "engine/host/WindowPlacement.hpp"

namespace {

struct ShiftCase {
    const char* name;
    int dx, dy;  // where the window manager puts a window, relative to where it was asked
};

class WindowPlacementTest : public testing::TestWithParam<ShiftCase> {};

// Each start asks for the saved place, the manager shifts it, the end saves; the place holds.
TEST_P(WindowPlacementTest, SavedPlaceDoesNotCreepAcrossStarts) {
    int savedX = 100, savedY = 200;
    for (int start = 0; start < 5; ++start) {
        engine::WindowPlacement placement;
        placement.Requested(savedX, savedY);
        const int x = savedX + GetParam().dx, y = savedY + GetParam().dy;
        placement.Settled(x, y);
        EXPECT_EQ(x, 100 + GetParam().dx);
        EXPECT_EQ(y, 200 + GetParam().dy);
        savedX = placement.RequestX(x);
        savedY = placement.RequestY(y);
    }
    // A window the player moved opens where they left it.
    engine::WindowPlacement placement;
    placement.Requested(savedX, savedY);
    placement.Settled(savedX + GetParam().dx, savedY + GetParam().dy);
    EXPECT_EQ(placement.RequestX(700) + GetParam().dx, 700);
    EXPECT_EQ(placement.RequestY(50) + GetParam().dy, 50);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowPlacementTest,
                         testing::Values(ShiftCase{"none", 0, 0}, ShiftCase{"title_bar", 0, 22},
                                         ShiftCase{"frame_and_title", 4, 26}, ShiftCase{"up_left", -3, -8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
