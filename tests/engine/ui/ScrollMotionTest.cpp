/*
 * Checks scrolling arithmetic and rectangle overlap without a scene. Offset gives the correction
 * that brings content back, Coast advances position and velocity by one time step using such a
 * correction, and RubberDelta damps a pull beyond the edge. The caller owns position and velocity
 * and passes them to every Coast call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trigger/Overlap.hpp"
#include "engine/ui/ScrollMotion.hpp"

namespace engine {
namespace {

TEST(ScrollMotionTest, OffsetBringsContentBackInsideTheViewport) {
    Rect viewport{0, 0, 100, 100};
    EXPECT_EQ(ScrollMotion::Offset({0, -400, 100, 500}, viewport), (Vec2{0, 0}));
    EXPECT_EQ(ScrollMotion::Offset({0, -300, 100, 500}, viewport), (Vec2{0, 0}));
    // The content spans y from -420 to 80, leaving 20 of the viewport's top bare, so it must rise
    // by 20.
    EXPECT_EQ(ScrollMotion::Offset({0, -420, 100, 500}, viewport), (Vec2{0, 20}));
    EXPECT_EQ(ScrollMotion::Offset({0, 30, 100, 500}, viewport), (Vec2{0, -30}));    // pulled past the top
    EXPECT_EQ(ScrollMotion::Offset({0, -450, 100, 500}, viewport), (Vec2{0, 50}));   // past the bottom
    EXPECT_EQ(ScrollMotion::Offset({20, -400, 50, 500}, viewport), (Vec2{-20, 0}));  // narrow: left edge
}

TEST(ScrollMotionTest, CoastingSlowsByTheDecelerationRate) {
    ScrollMotion motion;
    motion.decelerationRate = 0.25f;
    Vec2 position;
    Vec2 velocity{0, 1000};
    for (int i = 0; i < 60; ++i)
        motion.Coast(position, velocity, {}, 1.0f / 60);
    EXPECT_NEAR(velocity.y, 250, 1);  // a second later a quarter is left
    // The speed falls from 1000 to 250 during the second, so the distance must lie between those
    // two.
    EXPECT_GT(position.y, 250);
    EXPECT_LT(position.y, 1000);
    motion.inertia = false;
    motion.Coast(position, velocity, {}, 1.0f / 60);
    EXPECT_EQ(velocity.y, 0);
}

TEST(ScrollMotionTest, ElasticSpringsBackWithoutOvershoot) {
    ScrollMotion motion;
    Vec2 position{0, 80};
    Vec2 velocity;
    for (int i = 0; i < 120 && position.y > 0; ++i) {
        // The correction is worked out anew for each step, as it shrinks while the content
        // returns.
        motion.Coast(position, velocity, {0, -position.y}, 1.0f / 60);
        EXPECT_GE(position.y, 0);
    }
    EXPECT_NEAR(position.y, 0, 0.5f);
    // A pull of 100 in a view of 100 moves about 35.5. The sign is kept, and a pull ten times as
    // long still goes beyond 80.
    EXPECT_NEAR(ScrollMotion::RubberDelta(100, 100), (1 - 1 / 1.55f) * 100, 1e-3);
    EXPECT_LT(ScrollMotion::RubberDelta(-1000, 100), -80);
}

TEST(OverlapTest, RotatedRectanglesOverlapOnlyWhenTheyShareArea) {
    auto box = [](Vec2 c, float half, float degrees) {
        float r = degrees * 3.14159265f / 180;
        Vec2 u{std::cos(r) * half, std::sin(r) * half};
        Vec2 v{-u.y, u.x};
        // Corners run round the box in order; u and v are its half sides, already turned.
        return Quad{c - u - v, c + u - v, c + u + v, c - u + v};
    };
    EXPECT_TRUE(QuadsOverlap(box({0, 0}, 10, 0), box({15, 0}, 10, 0)));
    EXPECT_FALSE(QuadsOverlap(box({0, 0}, 10, 0), box({20, 0}, 10, 0)));  // touching edges
    // Corner gaps of axis boxes close when one turns by 45 degrees.
    EXPECT_FALSE(QuadsOverlap(box({0, 0}, 10, 0), box({23, 23}, 10, 0)));
    // Turned by 45 degrees, the half width becomes 14.1, reaching back to 5.9, inside the first
    // box's 10. Two turned boxes reach 28.3 together, short of 29.
    EXPECT_TRUE(QuadsOverlap(box({0, 0}, 10, 0), box({20, 0}, 10, 45)));
    EXPECT_FALSE(QuadsOverlap(box({0, 0}, 10, 45), box({29, 0}, 10, 45)));
}

}  // namespace
}  // namespace engine
