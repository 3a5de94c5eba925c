#pragma once

#include <vector>

#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/LayoutArrange.hpp"

namespace engine {

// Base of the layout groups: places the active children of its element (those without a
// LayoutElement that ignores layout) each frame. Children get top-left anchors.
// Scene fields shared by all: Padding ({"left", "right", "top", "bottom"} or
// [left, right, top, bottom]), ChildAlignment (0 upper left ... 8 lower right).
class LayoutGroup : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kLayoutGroup;
    using RoleType = LayoutGroup;
    LayoutGroup() { AddRole(kRole); }
    layout::Padding padding;
    layout::Alignment childAlignment = layout::Alignment::UpperLeft;

    void Fields(FieldVisitor& v) override;

    // Places the children now (the layout pass calls it every frame).
    void Arrange();
    // The size the children need.
    virtual Vec2 PreferredSize() = 0;

protected:
    std::vector<GameObject*> LayoutChildren() const;
    virtual std::vector<Rect> ChildRects(const std::vector<GameObject*>& children) = 0;
};

// Children in a row or a column.
// Scene fields: Padding, ChildAlignment, Spacing, ChildControlWidth, ChildControlHeight,
// ChildForceExpandWidth, ChildForceExpandHeight.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Fields(FieldVisitor& v) override;
    Vec2 PreferredSize() override;

protected:
    virtual bool Vertical() const = 0;
    std::vector<Rect> ChildRects(const std::vector<GameObject*>& children) override;

private:
    layout::LinearOptions Options() const;
    std::vector<layout::ChildSize> Sizes(const std::vector<GameObject*>& children) const;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }

protected:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    std::string TypeName() const override { return "VerticalLayoutGroup"; }

protected:
    bool Vertical() const override { return true; }
};

// Children in equal cells, row by row (or column by column).
// Scene fields: Padding, ChildAlignment, CellSize, Spacing ([x, y]), StartCorner (0 upper
// left, 1 upper right, 2 lower left, 3 lower right), StartAxis (0 horizontal, 1 vertical),
// Constraint (0 flexible, 1 fixed column count, 2 fixed row count), ConstraintCount.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    layout::Corner startCorner = layout::Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    layout::Constraint constraint = layout::Constraint::Flexible;
    int constraintCount = 2;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "GridLayoutGroup"; }
    Vec2 PreferredSize() override;

protected:
    std::vector<Rect> ChildRects(const std::vector<GameObject*>& children) override;

private:
    layout::GridOptions Options() const;
};

template <>
struct FieldCodec<layout::Padding> {
    static std::string Read(const nlohmann::json& j, layout::Padding& out, FieldContext& ctx);
};

}  // namespace engine
