#pragma once

#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/render/VecMath.hpp"

namespace engine {

// Where a layout group's children go, computed from sizes alone. Rectangles are relative to
// the group's top-left corner, x to the right and y downwards (the way layouts are read).
namespace layout {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct ChildSize {
    Vec2 current;            // the child's size now
    Vec2 preferred{-1, -1};  // from a layout element; negative: none given
    Vec2 flexible{0, 0};     // share of the room left over
};

struct LinearOptions {
    bool vertical = false;
    Padding padding;
    float spacing = 0;
    Alignment alignment = Alignment::UpperLeft;
    bool controlWidth = false;   // the group sets the children's widths
    bool controlHeight = false;  // the group sets the children's heights
    bool expandWidth = false;    // widths grow to fill the room (with controlWidth)
    bool expandHeight = false;
};

// Fraction (0 left/top, 0.5 centre, 1 right/bottom) of the free room before the children.
Vec2 AlignmentFraction(Alignment alignment);

// One rectangle per child, in order.
std::vector<Rect> ArrangeLinear(const LinearOptions& options, Vec2 groupSize,
                                const std::vector<ChildSize>& children);
// The size the children need with padding and spacing.
Vec2 PreferredLinear(const LinearOptions& options, const std::vector<ChildSize>& children);

enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

struct GridOptions {
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    bool startAxisVertical = false;  // fill columns first instead of rows
    Alignment alignment = Alignment::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

// Columns and rows a grid of `count` cells takes in a group of this size.
void GridShape(const GridOptions& options, Vec2 groupSize, int count, int& columns, int& rows);
std::vector<Rect> ArrangeGrid(const GridOptions& options, Vec2 groupSize, int count);
Vec2 PreferredGrid(const GridOptions& options, Vec2 groupSize, int count);

}  // namespace layout
}  // namespace engine
