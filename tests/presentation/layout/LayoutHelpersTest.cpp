/*
 * Checks how grid cells are sized to their rectangle and how a font size is chosen to fit a
 * label's box. The arithmetic is tested directly through the static functions of the two layout
 * classes, and the components are tested in small scenes loaded from JSON text into a headless
 * host. A scene test builds its children as text, loads them, lets the host step, and then reads
 * the size the component left on the grid or label.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "game/GameComponents.hpp"
#include "presentation/layout/FitGridLayout.hpp"
#include "presentation/layout/ScaleFontSize.hpp"

namespace quillrun::testing {
namespace {

// --- Grid cells that fill their rectangle -------------------------------------------

struct GridCase {
    const char* name;
    FitGridLayout::Grid grid;
    // Expected result, with the division rounded down: 7 children in 3 fixed columns give 2 rows,
    // and 2 children in 3 columns give 0 rows. That last grid still expects a height of 550, so
    // zero rows are measured as one.
    int columns, rows;
    // Empty when no cell size can be worked out, as with a constraint count of 0.
    std::optional<engine::Vec2> cell;
};
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the child count, the constraint and the square flag vary between rows. The rectangle,
// spacing and margins stay fixed so that the expected cells can be worked out by hand: 3 columns
// and 2 rows give (1000 - 50 - 20) / 3 = 310 by (600 - 50 - 20) / 2 = 265.
FitGridLayout::Grid MakeGrid(int children, bool fixedColumns, int count, bool square = false) {
    FitGridLayout::Grid g;
    g.children = children;
    g.fixedColumns = fixedColumns;
    g.constraintCount = count;
    g.size = {1000, 600};
    g.spacing = {10, 20};
    g.left = 20;
    g.right = 30;
    g.top = 10;
    g.bottom = 40;
    // A square cell takes its side from the constrained direction: 310 by 310 with 3 fixed
    // columns, 265 by 265 with 2 fixed rows.
    g.square = square;
    return g;
}

class FitGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(FitGridTest, CellsFillTheRectangleLessSpacingAndMargins) {
    const auto& c = GetParam();
    EXPECT_EQ(FitGridLayout::ColumnsAndRows(c.grid), (std::pair{c.columns, c.rows}));
    auto cell = FitGridLayout::CellSize(c.grid);
    // Must stop the test on a mismatch, because the block below reads c.cell after checking only
    // cell.
    ASSERT_EQ(cell.has_value(), c.cell.has_value());
    if (cell) {
        EXPECT_FLOAT_EQ(cell->x, c.cell->x);
        EXPECT_FLOAT_EQ(cell->y, c.cell->y);
    }
}

// Width (1000 - 20 - 30 - 10 x (columns - 1)) / columns, height (600 - 10 - 40 - 20 x (rows - 1)) / rows.
INSTANTIATE_TEST_SUITE_P(
    Grids, FitGridTest,
    ::testing::Values(GridCase{"columns3of6", MakeGrid(6, true, 3), 3, 2, engine::Vec2{310, 265}},
                      GridCase{"columns3of7RoundsDown", MakeGrid(7, true, 3), 3, 2, engine::Vec2{310, 265}},
                      GridCase{"rows2of6", MakeGrid(6, false, 2), 3, 2, engine::Vec2{310, 265}},
                      GridCase{"rows1of4", MakeGrid(4, false, 1), 4, 1, engine::Vec2{230, 550}},
                      GridCase{"squareByWidth", MakeGrid(6, true, 3, true), 3, 2, engine::Vec2{310, 310}},
                      GridCase{"squareByHeight", MakeGrid(6, false, 2, true), 3, 2, engine::Vec2{265, 265}},
                      GridCase{"fewerThanALine", MakeGrid(2, true, 3), 3, 0, engine::Vec2{310, 550}},
                      GridCase{"noConstraintCount", MakeGrid(6, true, 0), 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Scenes for the two components ------------------------------------------------

class LayoutSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene text names its component types as strings, so the game's types are registered
        // before a test calls Load.
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto roots = engine::Resources::Roots();
        // The generated folder is added to the roots already in place, not put instead of them.
        // The roots are shared by the whole process, which is why TearDown resets them.
        roots.push_back(QUILLRUN_GENERATED_RESOURCES);
        engine::Resources::SetRoots(roots);
    }
    void TearDown() override { engine::Resources::Reset(); }

    // Wraps the given JSON objects as children of a 1080 by 1920 canvas and loads the result, so
    // tests find them under "Canvas/". A failed ASSERT in here leaves Load only, not the test that
    // called it.
    void Load(const std::string& children) {
        auto task = engine::SceneManager::Current().LoadSceneFromText(
            "Layout", R"({"objects": [{"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
                           "components": [{"type": "Canvas"}], "children": [)" +
                          children + "]}]}");
        ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.Result()) << ::testing::PrintToString(engine::Log::Lines(engine::Log::Level::Error));
        // The tests read sizes the components have worked out, so the host steps after loading
        // before anything is compared.
        host_.Step();
        host_.Step();
    }

    // gtest builds a new fixture for each test, so each one starts with its own host.
    engine::HeadlessHost host_;
};

TEST_F(LayoutSceneTest, GridSizesItsCellsToItsParentAndFollowsItsChildren) {
    // The grid is anchored to all four sides of Box with no offsets, so it takes the full 900 by
    // 400. Eight children in 4 columns make 2 rows, and the cells come to (900 - 60) / 4 = 210 by
    // (400 - 20) / 2 = 190.
    Load(R"({"name": "Box", "transform": {"size": [900, 400]}, "children": [
              {"name": "Grid", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
               "components": [{"type": "GridLayoutGroup", "Constraint": 1, "ConstraintCount": 4, "Spacing": [20, 20]},
                              {"type": "FitGridLayout"}],
               "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"},
                            {"name": "e"}, {"name": "f"}, {"name": "g"}, {"name": "h"}]}]})");
    auto* grid =
        engine::World::Current().FindPath("Canvas/Box/Grid")->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->cellSize.x, (900 - 3 * 20) / 4.0f);
    EXPECT_FLOAT_EQ(grid->cellSize.y, (400 - 20) / 2.0f);
    // A hidden child leaves the count: 4 columns of 7 give one row.
    engine::World::Current().FindPath("Canvas/Box/Grid/h")->SetActive(false);
    // Hiding the child is picked up on the next step. The one row left has no gap to subtract, so
    // the cell takes the full height of 400.
    host_.Step();
    EXPECT_FLOAT_EQ(grid->cellSize.y, 400.0f);
}

// --- Font sizes that fit their boxes ------------------------------------------------

struct FontCase {
    const char* name;
    engine::Vec2 box;
    std::string text;
    bool wrap;
    float parentScale;
    bool shrinks;  // below Size over the parent scale
};
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because LayoutSceneTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class ScaleFontSizeTest : public LayoutSceneTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ScaleFontSizeTest, KeepsItsSizeUnderScaledParentsAndShrinksLongTextsIntoTheBox) {
    const auto& c = GetParam();
    const int size = 60;
    // The label starts at font size 10, below the 24 that is the lowest size any row accepts, so a
    // component that never ran cannot pass.
    Load(R"({"name": "Parent", "transform": {"size": [1080, 1920], "scale": [)" +
         std::to_string(c.parentScale) + ", " + std::to_string(c.parentScale) + R"(]}, "children": [
              {"name": "Text", "transform": {"size": [)" +
         std::to_string(c.box.x) + ", " + std::to_string(c.box.y) + R"(]},
               "components": [{"type": "Label", "FontSize": 10, "Wrap": )" +
         (c.wrap ? "true" : "false") + R"(, "Text": ")" + c.text + R"("},
                              {"type": "ScaleFontSize", "Size": )" +
         std::to_string(size) + R"(, "Fit": true, "MinRatio": 0.4}]}]})");
    auto* label = engine::World::Current().FindPath("Canvas/Parent/Text")->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    // The size is divided by the parent's scale to look the same on screen: 60 under a scale of 2
    // becomes 30, and under 0.5 it becomes 120.
    const float base = std::floor(size / c.parentScale);
    if (c.shrinks) {
        EXPECT_LT(label->fontSize, base);
        // MinRatio in the scene above is the same 0.4, so the floor is 24 for a base of 60 and 48
        // for a base of 120.
        EXPECT_GE(label->fontSize, std::floor(base * 0.4f));
    } else {
        EXPECT_FLOAT_EQ(label->fontSize, base);
    }
    // Whatever it chose fits, unless the floor stopped it.
    if (label->fontSize > std::floor(base * 0.4f)) {
        // A wrapping label is measured at the box width, since its height depends on where the
        // lines break. Other labels pass 0 and are measured without a wrap width.
        auto need = label->PreferredSize(c.wrap ? c.box.x : 0.0f);
        EXPECT_LE(need.x, c.box.x + 0.5f) << label->fontSize;
        EXPECT_LE(need.y, c.box.y + 0.5f) << label->fontSize;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ScaleFontSizeTest,
    ::testing::Values(FontCase{"shortInWide", {800, 100}, "Play", false, 1, false},
                      FontCase{"longLine", {300, 100}, "Choisissez votre pseudo", false, 1, true},
                      FontCase{
                          "wrapsThenShrinks", {400, 90}, "Bienvenue dans Quillrun, joueur", true, 1, true},
                      FontCase{"wrapsAndFits", {600, 300}, "Bienvenue dans Quillrun", true, 1, false},
                      FontCase{"scaledParent", {800, 200}, "Play", false, 2, false},
                      FontCase{"scaledParentLongLine", {200, 100}, "Melhor oferta: +60%", false, 0.5f, true},
                      FontCase{"toTheFloor", {40, 20}, "Wochenturniere und Ranglisten", false, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is a whole number even when the inputs are not: a size of 44.7 where 44.5 still fits
// gives 44. When nothing fits, the floor itself is rounded down, so 17.6 gives 17.
struct FittedCase {
    float size, floor, largestThatFits, expected;
};
class FittedSizeTest : public ::testing::TestWithParam<FittedCase> {};

TEST_P(FittedSizeTest, TakesTheLargestWholeSizeThatFitsNotBelowTheFloor) {
    const auto& c = GetParam();
    int asked = 0;
    // The fit check is a plain threshold, so the outcome rests on the search alone and not on
    // fonts. It also counts how often it is asked.
    float got = ScaleFontSize::FittedSize(c.size, c.floor, [&](float s) {
        ++asked;
        return s <= c.largestThatFits;
    });
    EXPECT_FLOAT_EQ(got, c.expected);
    // From 44 down to a floor of 17.6 this allows 26 + 1 = 27 calls, one for each whole size from
    // 44 to 18. Each call may mean measuring a text, so repeated looks at one size would cost.
    EXPECT_LE(asked, static_cast<int>(c.size - c.floor) + 1) << "one look per size at most";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FittedSizeTest,
                         ::testing::Values(FittedCase{44, 17.6f, 100, 44}, FittedCase{44, 17.6f, 30.5f, 30},
                                           FittedCase{44, 17.6f, 5, 17}, FittedCase{44.7f, 10, 44.5f, 44},
                                           FittedCase{20, 20, 0, 20}));

}  // namespace
}  // namespace quillrun::testing
