/*
 * Checks that a rectangle's anchors, pivot, offsets and size describe the same place, and that
 * world coordinates follow the parent's turn and scale. Both tests use a 1000 by 500 parent whose
 * bottom-left corner is the world origin.
 */
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

class TransformRectTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the objects below and destroyed after them.
    HeadlessHost host_;
    GameObject& parent_ = GameObject::Create("Parent");
    GameObject& child_ = GameObject::Create("Child", &parent_);
    void SetUp() override {
        parent_.transform().size = {1000, 500};  // pivot at its centre
        parent_.transform().localPosition = {500, 250};
    }
};

TEST_F(TransformRectTest, AnchorsPivotAndOffsetsAgree) {
    Transform& t = child_.transform();
    t.anchorMin = t.anchorMax = {0, 1};
    t.pivot = {0, 1};
    t.size = {100, 50};
    t.SetAnchoredPosition({10, -10});
    // The top-left anchor lies at (-500, 250) from the parent's centre; adding (10, -10) gives
    // this.
    ExpectNear(t.localPosition, {-490, 240});
    ExpectNear(t.OffsetMin(), {10, -60});
    ExpectNear(t.OffsetMax(), {110, -10});
    t.SetOffsetMax({130, -10});
    ExpectNear(t.size, {120, 50});
    ExpectNear(t.localPosition, {-490, 240});  // the top-left corner stays
    t.SetPivotKeepingRect({0.5f, 0.5f});
    // Half the size of 120 by 50 moves the pivot right by 60 and down by 25.
    ExpectNear(t.localPosition, {-430, 215});
    ExpectNear(t.WorldCorners()[0], {10, 440});

    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.SetSizeDelta({-40, -20});
    // Stretched anchors add the parent's size: 1000 - 40 and 500 - 20.
    ExpectNear(t.size, {960, 480});
}

TEST_F(TransformRectTest, WorldCornersFollowTurnedAndScaledParents) {
    parent_.transform().localRotation = 90;
    parent_.transform().localScale = {2, 2};
    Transform& t = child_.transform();
    t.size = {10, 20};
    t.localPosition = {5, 0};
    auto corners = t.WorldCorners();
    // Child's bottom-left (-5, -10) from the parent's pivot: (0, -10) turned 90 degrees and doubled.
    ExpectNear(corners[0], {520, 250});
    ExpectNear(t.LossyScale(), {2, 2});
    EXPECT_FLOAT_EQ(t.WorldRotation(), 90);
    // Must undo the parent's turn and scale to find the local position.
    t.SetWorldPosition({100, 100});
    ExpectNear(t.WorldPosition(), {100, 100});
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({3, 4})), {3, 4});
}

}  // namespace
}  // namespace engine
