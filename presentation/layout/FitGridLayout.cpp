/*
 * Derives a grid's cell size from a measured rectangle. Start picks the grid on this object and
 * the rectangle, the parent's or its own; Fit, run at Start and again on each Update, gathers
 * their values into a Grid and stores the result of CellSize in the grid. CellSize and
 * ColumnsAndRows depend on that struct alone, so the sizing can be worked out without a scene.
 */
#include "presentation/layout/FitGridLayout.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace quillrun {

void FitGridLayout::Fields(engine::FieldVisitor& v) {
    v.Field("_isCarre", _isCarre).Field("_isParent", _isParent);
}

std::pair<int, int> FitGridLayout::ColumnsAndRows(const Grid& grid) {
    int c = grid.constraintCount;
    // Whole-number division: 7 active children in 3 fixed columns count as 2 rows. A count of zero
    // or less gives 0 instead of a division by zero.
    int free = c > 0 ? grid.children / c : 0;
    return grid.fixedColumns ? std::pair{c, free} : std::pair{free, c};
}

std::optional<engine::Vec2> FitGridLayout::CellSize(const Grid& grid) {
    if (grid.constraintCount <= 0)
        return std::nullopt;
    auto [columns, rows] = ColumnsAndRows(grid);
    // A grid with fewer children than one line still sizes its cells for one.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Gaps and padding come off before the split: 3 columns in a width of 320 with spacing 10 and
    // no padding give (320 - 20) / 3 = 100.
    float width = (grid.size.x - grid.spacing.x * static_cast<float>(columns - 1) - grid.left - grid.right) /
                  static_cast<float>(columns);
    float height = (grid.size.y - grid.spacing.y * static_cast<float>(rows - 1) - grid.top - grid.bottom) /
                   static_cast<float>(rows);
    if (grid.square) {
        // The fixed axis sets the side, so square cells need not fill the other axis exactly.
        float side = grid.fixedColumns ? width : height;
        return engine::Vec2{side, side};
    }
    return engine::Vec2{width, height};
}

void FitGridLayout::Start() {
    _grid = gameObject().GetComponent<engine::GridLayoutGroup>();
    auto* measured = _isParent && gameObject().Parent() ? gameObject().Parent() : &gameObject();
    _rect = measured;
    Fit();
}

void FitGridLayout::Update() {
    Fit();
}

void FitGridLayout::Fit() {
    auto* grid = _grid.Get();
    auto* rect = _rect.Get();
    // Nothing to measure until the rectangle has a size.
    if (!grid || !rect ||
        rect->transform().size.x * rect->transform().size.x +
                rect->transform().size.y * rect->transform().size.y <
            1e-10f)
        return;
    if (grid->constraint == engine::layout::Constraint::Flexible)
        return;
    Grid g;
    g.children = 0;
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) {
        if (gameObject().Child(i).ActiveSelf())
            ++g.children;
    }
    g.fixedColumns = grid->constraint == engine::layout::Constraint::FixedColumnCount;
    g.constraintCount = grid->constraintCount;
    g.size = rect->transform().size;
    g.spacing = grid->spacing;
    g.left = grid->padding.left;
    g.right = grid->padding.right;
    g.top = grid->padding.top;
    g.bottom = grid->padding.bottom;
    g.square = _isCarre;
    if (auto size = CellSize(g))
        grid->cellSize = *size;
}

}  // namespace quillrun
