/*
 * Loads scenes with layout groups, fitters and anchored children, lets a frame lay them out and
 * compares the resulting world rectangles. Groups count padding from their top edge while world y
 * grows upwards, so the expected y values are worked out downwards from the group's top. Changes
 * made after loading are followed by a Step before anything is read, since layout runs with the
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    // The child's rectangle on the canvas.
    Rect At(const std::string& path) { return Find(path).transform().WorldRect(); }
};

// Builds count sibling objects named C0, C1 and so on as comma-separated JSON. The extra text is
// put right after the Image component, so it must bring its own leading comma.
std::string Children(int count, float w, float h, const std::string& extra = "") {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ",";
        out += R"({"name": "C)" + std::to_string(i) + R"(", "transform": {"size": [)" + std::to_string(w) +
               ", " + std::to_string(h) + R"(]}, "components": [{"type": "Image"})" + extra + "]}";
    }
    return out;
}

TEST_F(LayoutGroupTest, GroupsPlaceChildrenByPaddingAndSpacing) {
    ASSERT_TRUE(Load(CanvasScene(
        // Group rectangles: bottom-left corners at (100, 1000) and (100, 100), 800 x 600.
        Box("Row", 100, 1000, 800, 600,
            R"({"type": "HorizontalLayoutGroup", "Padding": {"left": 10, "top": 20}, "Spacing": 5})",
            Children(3, 100, 50)) +
        "," +
        Box("Column", 100, 100, 800, 600,
            R"({"type": "VerticalLayoutGroup", "Padding": [0, 0, 30, 0], "Spacing": 15, "ChildAlignment": 1,
                "ChildControlWidth": true})",
            Children(2, 100, 40, R"(, {"type": "LayoutElement", "PreferredWidth": 300})")) +
        "," +
        Box("Grid", 0, 0, 1080, 90,
            R"({"type": "GridLayoutGroup", "CellSize": [100, 40], "Spacing": [4, 10], "Constraint": 1,
                "ConstraintCount": 3, "Padding": [8, 0, 0, 0]})",
            Children(5, 1, 1)))));
    // Top of the row group is y 1600.
    EXPECT_EQ(At("Canvas/Row/C0"), (Rect{110, 1530, 100, 50}));
    // Each child moves on by 100 + 5, so C2 is at 110 + 2 * 105 = 320. Its y is 1600 - 20 - 50 =
    // 1530.
    EXPECT_EQ(At("Canvas/Row/C2"), (Rect{320, 1530, 100, 50}));
    // Centred column of 300-wide children.
    EXPECT_EQ(At("Canvas/Column/C0"), (Rect{350, 630, 300, 40}));
    // The group controls the width, so the preferred 300 replaces the child's own 100 and centring
    // gives x = 100 + (800 - 300) / 2 = 350. From the top at 700, C0 is at 700 - 30 - 40 = 630 and
    // C1 at 630 - 15 - 40 = 575.
    EXPECT_EQ(At("Canvas/Column/C1"), (Rect{350, 575, 300, 40}));
    // Three columns, the fourth cell starts the second row.
    EXPECT_EQ(At("Canvas/Grid/C2"), (Rect{216, 50, 100, 40}));
    // The cell size replaces the children's own 1 x 1. C2 is at x = 8 + 2 * 104 = 216, and the
    // second row lies 40 + 10 below the first, at y = 0.
    EXPECT_EQ(At("Canvas/Grid/C3"), (Rect{8, 0, 100, 40}));
}

TEST_F(LayoutGroupTest, RegroupsWhenChildrenChangeAndFitsContent) {
    ASSERT_TRUE(Load(CanvasScene(Box("List", 0, 1920, 500, 10,
                                     R"({"type": "VerticalLayoutGroup", "Spacing": 10},
                                        {"type": "ContentSizeFitter", "VerticalFit": 1})",
                                     Children(4, 500, 100)))));
    // The list's pivot is at its bottom, so it grows upwards from y 1920.
    EXPECT_EQ(Find("Canvas/List").transform().size.y, 430);
    // An inactive child gives up both its place and its gap: the height falls from 4 * 100 + 3 *
    // 10 = 430 to 3 * 100 + 2 * 10 = 320, and C2 moves up to sit right under C0.
    Find("Canvas/List/C1").SetActive(false);
    Step();
    EXPECT_EQ(Find("Canvas/List").transform().size.y, 320);
    EXPECT_EQ(At("Canvas/List/C2").y, At("Canvas/List/C0").y - 110);
}

TEST_F(LayoutGroupTest, StretchedChildrenFollowTheirParentsSize) {
    ASSERT_TRUE(Load(CanvasScene(
        Box("Panel", 0, 0, 400, 400, "",
            R"({"name": "Fill", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20],
            "offsetMax": [-30, -40]}},
           {"name": "Corner", "transform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-5, -5], "size": [50, 50]}})"))));
    // The offsets are insets from the anchored corners: width 400 - 10 - 30 = 360, height 400 - 20
    // - 40 = 340.
    EXPECT_EQ(At("Canvas/Panel/Fill"), (Rect{10, 20, 360, 340}));
    Find("Canvas/Panel").transform().size = {800, 600};
    Step();
    EXPECT_EQ(At("Canvas/Panel/Fill"), (Rect{10, 20, 760, 540}));
    // The corner's pivot stays 5 inside the panel's top right, at (795, 595), and its size of 50
    // is taken off from there.
    EXPECT_EQ(At("Canvas/Panel/Corner"), (Rect{745, 545, 50, 50}));
}

TEST_F(LayoutGroupTest, TheCanvasTagAloneMakesCanvasUnitPositions) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Canvas", "tag": "Canvas", "children": [
        {"name": "Loader", "transform": {"position": [540, 1500], "size": [160, 160]}},
        {"name": "Banner", "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [0, 200]}}]}]})"));
    // The object has neither a size nor a Canvas component, so the full 1080 x 1920 comes from the
    // tag.
    EXPECT_EQ(Find("Canvas").transform().WorldRect(), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(Find("Canvas/Loader").transform().WorldPosition(), (Vec2{540, 1500}));
    // The banner is as wide as the canvas and hangs from its top edge: 1920 - 200 = 1720.
    EXPECT_EQ(At("Canvas/Banner"), (Rect{0, 1720, 1080, 200}));
}

}  // namespace
}  // namespace engine
