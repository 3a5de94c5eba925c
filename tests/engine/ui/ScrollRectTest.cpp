#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

// A 400-tall viewport over a 2000-tall content column anchored at its top.
std::string ListScene(const std::string& scrollFields) {
    return CanvasScene(Box("View", 100, 500, 600, 400,
                           R"({"type": "Image"}, {"type": "ScrollRect", "Content": {"ref": "./Content"},
                               "Horizontal": false)" +
                               scrollFields + "}",
                           R"({"name": "Content", "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                               "pivot": [0.5, 1], "sizeDelta": [0, 2000]}, "components": [{"type": "Image"}]})"));
}

class ScrollRectTest : public UiFixture {
protected:
    ScrollRect& Scroll() { return *Find("Canvas/View").GetComponent<ScrollRect>(); }
    float ContentY() { return Find("Canvas/View/Content").transform().AnchoredPosition().y; }
};

TEST_F(ScrollRectTest, FlingKeepsMovingAndSlowsByTheDecelerationRate) {
    ASSERT_TRUE(Load(ListScene(R"(, "DecelerationRate": 0.2)")));
    // A quick upward flick: 300 units in five frames.
    Drag({400, 550}, {400, 850}, 5);
    float released = ContentY();
    EXPECT_GT(released, 300);  // it coasted on the frame of the release already
    EXPECT_LT(released, 400);
    float v0 = Scroll().Velocity().y;
    ASSERT_GT(v0, 1000);
    Step(60);  // one second of coasting
    EXPECT_GT(ContentY(), released + 300);
    EXPECT_NEAR(Scroll().Velocity().y / v0, 0.2f, 0.02f);
    EXPECT_EQ(Scroll().Velocity().x, 0);
    // Writable velocity: a stop is a stop.
    Scroll().SetVelocity({});
    float stopped = ContentY();
    Step(5);
    EXPECT_EQ(ContentY(), stopped);
}

TEST_F(ScrollRectTest, ElasticSpringsBackAndClampedStopsAtTheEdge) {
    struct Case {
        const char* name;
        int movementType;
    };
    for (const Case c : {Case{"elastic", 1}, Case{"clamped", 2}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(ListScene(R"(, "MovementType": )" + std::to_string(c.movementType))));
        // Pulling down at the top: the content may not go below its start.
        GetScreen().PointerDown({400, 700});
        Step();
        GetScreen().PointerMove({400, 500});
        Step();
        float pulled = ContentY();
        if (c.movementType == 2) {
            EXPECT_EQ(pulled, 0);
        } else {
            EXPECT_LT(pulled, 0);
            EXPECT_GT(pulled, -200);  // the pull is damped
        }
        GetScreen().PointerUp({400, 500});
        Step(60);
        EXPECT_NEAR(ContentY(), 0, 0.5f);
        // The far end: normalised position 0 is the bottom.
        Scroll().SetNormalizedPosition({0, 0});
        EXPECT_NEAR(ContentY(), 1600, 0.5f);
        EXPECT_NEAR(Scroll().NormalizedPosition().y, 0, 1e-3);
    }
}

}  // namespace
}  // namespace engine
