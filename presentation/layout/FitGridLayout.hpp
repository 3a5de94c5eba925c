#pragma once

#include <optional>
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class GridLayoutGroup;
class Transform;
}  // namespace engine

namespace quillrun {

// Sizes the cells of its grid so that they fill the measured rectangle (the parent's, or
// its own). Scene fields: _isCarre (square cells), _isParent.
class FitGridLayout : public engine::Component {
public:
    bool _isCarre = false;
    bool _isParent = true;

    struct Grid {
        int children = 0;
        bool fixedColumns = true;  // else a fixed row count
        int constraintCount = 0;
        engine::Vec2 size;
        engine::Vec2 spacing;
        float left = 0, right = 0, top = 0, bottom = 0;
        bool square = false;
    };
    // The cell size for such a grid; none without a constraint count.
    static std::optional<engine::Vec2> CellSize(const Grid& grid);
    // Columns and rows the sizing counts: k / c of the free axis, rounded down.
    static std::pair<int, int> ColumnsAndRows(const Grid& grid);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "FitGridLayout"; }
    void Fit();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GridLayoutGroup> _grid;
    engine::Ref<engine::GameObject> _rect;
};

}  // namespace quillrun
