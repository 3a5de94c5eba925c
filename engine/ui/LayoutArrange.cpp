/*
 * Computes where the children of a row, column or grid go, from plain numbers and without touching
 * any objects. The Preferred functions give the size a group needs including its padding, and the
 * Arrange functions give one rectangle per child, in the children's order. Positions are measured
 * from the group's left and top edges, with y growing downwards. GridShape decides columns and
 * rows for both grid functions, so measuring and arranging agree when given the same group size.
 * No state is kept between calls.
 */
#include "engine/ui/LayoutArrange.hpp"

#include <algorithm>
#include <cmath>

namespace engine::layout {
namespace {

float Pick(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float ChildPreferred(const ChildSize& child, int axis, bool controlled) {
    float preferred = Pick(child.preferred, axis);
    // A negative preferred size means there is none, so the child's current size is used, as it is
    // when the group does not control this axis.
    if (controlled && preferred >= 0)
        return preferred;
    return Pick(child.current, axis);
}

}  // namespace

Vec2 AlignmentFraction(Alignment alignment) {
    // Relies on the enumerators running left to right, then top to bottom: index 5 is column 2 of
    // row 1 and gives (1, 0.5), the right edge at middle height.
    int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

Vec2 PreferredLinear(const LinearOptions& options, const std::vector<ChildSize>& children) {
    int main = options.vertical ? 1 : 0;
    int cross = 1 - main;
    bool controls[2] = {options.controlWidth, options.controlHeight};
    float along = 0;
    float across = 0;
    for (const auto& child : children) {
        along += ChildPreferred(child, main, controls[main]);
        across = std::max(across, ChildPreferred(child, cross, controls[cross]));
    }
    // The size is unsigned, so the subtraction would wrap to a huge number for an empty group.
    // Three children of 50 with spacing 10 take 150 + 20 = 170 before padding.
    if (!children.empty())
        along += options.spacing * static_cast<float>(children.size() - 1);
    Vec2 size = options.vertical ? Vec2{across, along} : Vec2{along, across};
    return size +
           Vec2{options.padding.left + options.padding.right, options.padding.top + options.padding.bottom};
}

std::vector<Rect> ArrangeLinear(const LinearOptions& options, Vec2 groupSize,
                                const std::vector<ChildSize>& children) {
    std::vector<Rect> rects(children.size());
    if (children.empty())
        return rects;
    int main = options.vertical ? 1 : 0;
    int cross = 1 - main;
    bool controls[2] = {options.controlWidth, options.controlHeight};
    bool expands[2] = {options.expandWidth, options.expandHeight};
    Vec2 inner = groupSize - Vec2{options.padding.left + options.padding.right,
                                  options.padding.top + options.padding.bottom};
    float innerMain = Pick(inner, main);
    float innerCross = Pick(inner, cross);
    Vec2 fraction = AlignmentFraction(options.alignment);

    std::vector<float> sizes(children.size());
    float total = options.spacing * static_cast<float>(children.size() - 1);
    float flexibleTotal = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        sizes[i] = ChildPreferred(children[i], main, controls[main]);
        total += sizes[i];
        float flexible = Pick(children[i].flexible, main);
        // With expansion each child weighs at least 1, so children without a flexible size share
        // the room as well.
        if (controls[main])
            flexibleTotal += expands[main] ? std::max(1.0f, flexible) : flexible;
    }
    float room = innerMain - total;
    // Spare room is shared by weight: children of 100 and 50 with spacing 10 in 300 leave 140, and
    // weights 1 and 3 make them 135 and 155.
    if (controls[main] && room > 0 && flexibleTotal > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            float flexible = Pick(children[i].flexible, main);
            float share = expands[main] ? std::max(1.0f, flexible) : flexible;
            sizes[i] += room * share / flexibleTotal;
        }
        // The room is used up, so the alignment below must not shift the children again.
        room = 0;
    }
    // When the children need more than the group has, room is negative; they then start at the
    // padding and run over the far end, whatever the alignment.
    float start = (main == 0 ? options.padding.left : options.padding.top) +
                  std::max(0.0f, room) * Pick(fraction, main);
    float crossStart = main == 0 ? options.padding.top : options.padding.left;
    for (size_t i = 0; i < children.size(); ++i) {
        float crossSize = ChildPreferred(children[i], cross, controls[cross]);
        if (controls[cross] && expands[cross])
            crossSize = std::max(crossSize, innerCross);
        // The difference is negative for a child larger than the group, so a centred one sticks
        // out equally on both sides.
        float crossPos = crossStart + (innerCross - crossSize) * Pick(fraction, cross);
        if (main == 0) {
            rects[i] = {start, crossPos, sizes[i], crossSize};
        } else {
            rects[i] = {crossPos, start, crossSize, sizes[i]};
        }
        start += sizes[i] + options.spacing;
    }
    return rects;
}

void GridShape(const GridOptions& options, Vec2 groupSize, int count, int& columns, int& rows) {
    columns = 1;
    rows = 1;
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    int fixed = std::max(1, options.constraintCount);
    auto fit = [](float room, float cell, float spacing) {
        // The last cell needs no gap after it, hence the extra spacing: room 320 with cells of 100
        // and spacing 10 gives 330 / 110 = 3. The small addition keeps rounding errors from losing
        // a cell, and at least one cell is returned even if it does not fit.
        return std::max(1, static_cast<int>(std::floor((room + spacing + 0.001f) / (cell + spacing))));
    };
    if (options.constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        // Division rounded up, so a partly filled row counts: 7 items in 3 columns need (7 + 2) /
        // 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (options.constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (options.startAxisVertical) {
        rows = fit(groupSize.y - options.padding.top - options.padding.bottom, options.cellSize.y,
                   options.spacing.y);
        columns = (count + rows - 1) / rows;
    } else {
        columns = fit(groupSize.x - options.padding.left - options.padding.right, options.cellSize.x,
                      options.spacing.x);
        rows = (count + columns - 1) / columns;
    }
    // The direction filled first gets no more places than there are items; 4 items with room for
    // 10 columns make a block 4 wide, which is then aligned as such.
    if (options.startAxisVertical) {
        rows = std::min(rows, count);
    } else {
        columns = std::min(columns, count);
    }
}

Vec2 PreferredGrid(const GridOptions& options, Vec2 groupSize, int count) {
    int columns = 0;
    int rows = 0;
    GridShape(options, groupSize, count, columns, rows);
    float w = options.padding.left + options.padding.right + columns * options.cellSize.x +
              std::max(0, columns - 1) * options.spacing.x;
    float h = options.padding.top + options.padding.bottom + rows * options.cellSize.y +
              std::max(0, rows - 1) * options.spacing.y;
    return {w, h};
}

std::vector<Rect> ArrangeGrid(const GridOptions& options, Vec2 groupSize, int count) {
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    int columns = 0;
    int rows = 0;
    GridShape(options, groupSize, count, columns, rows);
    // The extent of cells and gaps alone, which is what gets aligned within the inner area.
    Vec2 used = PreferredGrid(options, groupSize, count) - Vec2{options.padding.left + options.padding.right,
                                                                options.padding.top + options.padding.bottom};
    Vec2 inner = groupSize - Vec2{options.padding.left + options.padding.right,
                                  options.padding.top + options.padding.bottom};
    Vec2 fraction = AlignmentFraction(options.alignment);
    Vec2 origin{options.padding.left + (inner.x - used.x) * fraction.x,
                options.padding.top + (inner.y - used.y) * fraction.y};
    bool right = options.startCorner == Corner::UpperRight || options.startCorner == Corner::LowerRight;
    bool bottom = options.startCorner == Corner::LowerLeft || options.startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // Neither divisor can be zero, as count is positive here. With a horizontal axis and 3
        // columns, item 5 lands in column 2, row 1; with a vertical axis and 3 rows, in column 1,
        // row 2.
        int column = options.startAxisVertical ? i / rows : i % columns;
        int row = options.startAxisVertical ? i % rows : i / columns;
        if (right)
            column = columns - 1 - column;
        if (bottom)
            row = rows - 1 - row;
        rects.push_back({origin.x + column * (options.cellSize.x + options.spacing.x),
                         origin.y + row * (options.cellSize.y + options.spacing.y), options.cellSize.x,
                         options.cellSize.y});
    }
    return rects;
}

}  // namespace engine::layout
