/*
 * Checks the layout arithmetic on plain numbers, with no scene or engine running. Options, an area
 * and child sizes or a cell count go in, and rectangles, a grid shape or a preferred size come
 * out. Rectangles here have y growing downwards from the top edge, so top padding is the y of the
 * first row.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutArrange.hpp"

namespace engine {
namespace {

using layout::Alignment;

TEST(LayoutArrangeTest, LinearPlacesChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        layout::LinearOptions options;
        std::vector<Rect> expected;
    };
    std::vector<layout::ChildSize> children = {{{100, 50}}, {{200, 80}}};
    layout::LinearOptions row;
    // The order is left, right, top, bottom, as the preferred size at the end of the test
    // confirms.
    row.padding = {10, 20, 5, 15};
    row.spacing = 30;
    layout::LinearOptions centred = row;
    centred.alignment = Alignment::MiddleCenter;
    layout::LinearOptions column = row;
    column.vertical = true;
    // Right-aligned within 970 of room, the offsets are 970 - 100 = 870 and 970 - 200 = 770. The
    // second child starts at 5 + 50 + 30 = 85.
    column.alignment = Alignment::UpperRight;
    layout::LinearOptions stretched = row;
    stretched.controlWidth = stretched.controlHeight = true;
    // The 640 left over is split evenly, 320 to each child, so the second starts at 10 + 420 + 30
    // = 460. Both take the full 280 of height.
    stretched.expandWidth = stretched.expandHeight = true;
    const Case cases[] = {
        {"row", row, {{10, 5, 100, 50}, {140, 5, 200, 80}}},
        // 1000 wide: 970 of room, 330 used; 300 tall: 280 of room.
        {"centred", centred, {{10 + 320, 5 + 115, 100, 50}, {140 + 320, 5 + 100, 200, 80}}},
        {"column", column, {{10 + 870, 5, 100, 50}, {10 + 770, 85, 200, 80}}},
        {"stretched", stretched, {{10, 5, 100 + 320, 280}, {460, 5, 200 + 320, 280}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rects = layout::ArrangeLinear(c.options, {1000, 300}, children);
        ASSERT_EQ(rects.size(), c.expected.size());
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_EQ(rects[i], c.expected[i]) << "child " << i;
    }
    // Along the row the widths and the spacing add up; across it only the tallest child counts.
    EXPECT_EQ(layout::PreferredLinear(row, children), (Vec2{10 + 100 + 30 + 200 + 20, 5 + 80 + 15}));
}

TEST(LayoutArrangeTest, GridShapeFollowsItsConstraint) {
    struct Case {
        layout::Constraint constraint;
        int count;
        int columns;
        int rows;
    };
    // Counts round up: 7 cells in 3 columns need 3 rows, and in 2 rows need 4 columns. Four
    // flexible columns take 4 * 100 + 3 * 10 = 430 of 450. Two cells give just two columns.
    const Case cases[] = {
        {layout::Constraint::FixedColumnCount, 7, 3, 3},
        {layout::Constraint::FixedRowCount, 7, 4, 2},
        {layout::Constraint::Flexible, 7, 4, 2},  // 450 wide fits four 100-wide cells
        {layout::Constraint::Flexible, 2, 2, 1},
    };
    for (const auto& c : cases) {
        layout::GridOptions options;
        options.constraint = c.constraint;
        // The flexible cases also get a 3 here, yet expect 4 and 2 columns, so the number must not
        // affect them.
        options.constraintCount = c.constraint == layout::Constraint::FixedRowCount ? 2 : 3;
        options.spacing = {10, 10};
        int columns = 0;
        int rows = 0;
        layout::GridShape(options, {450, 900}, c.count, columns, rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(LayoutArrangeTest, GridFillsRowsFromItsStartCorner) {
    layout::GridOptions options;
    options.padding = {5, 5, 10, 10};
    options.cellSize = {100, 50};
    options.spacing = {4, 6};
    options.constraint = layout::Constraint::FixedColumnCount;
    options.constraintCount = 3;
    auto rects = layout::ArrangeGrid(options, {400, 400}, 5);
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[0], (Rect{5, 10, 100, 50}));
    // Two cells and two gaps along: 5 + 2 * (100 + 4) = 213. The next row starts at 10 + 50 + 6 =
    // 66.
    EXPECT_EQ(rects[2], (Rect{213, 10, 100, 50}));
    EXPECT_EQ(rects[3], (Rect{5, 66, 100, 50}));
    options.startCorner = layout::Corner::UpperRight;
    // The first cell takes the third column's place, not the right edge of the 400-wide area: the
    // block stays where it was and only the filling order is mirrored.
    EXPECT_EQ(layout::ArrangeGrid(options, {400, 400}, 5)[0], (Rect{213, 10, 100, 50}));
    EXPECT_EQ(layout::PreferredGrid(options, {400, 400}, 5), (Vec2{5 + 300 + 8 + 5, 10 + 100 + 6 + 10}));
}

}  // namespace
}  // namespace engine
