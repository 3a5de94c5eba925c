/*
 * Places a group's children by turning them into plain sizes, letting the layout functions compute
 * rectangles, and writing those back to the children's transforms. Arrange collects the children
 * once and passes that list to ChildRects, so rectangle i belongs to child i. The linear groups
 * pass on a size per child, while the grid passes on just a count. Padding from a scene is parsed
 * here too, with an empty string meaning success.
 */
#include "engine/ui/LayoutGroup.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/LayoutElement.hpp"

namespace engine {

std::string FieldCodec<layout::Padding>::Read(const nlohmann::json& j, layout::Padding& out,
                                              FieldContext& ctx) {
    // Same order as the array form and as kNames below, so one index picks a side in both forms.
    float* sides[4] = {&out.left, &out.right, &out.top, &out.bottom};
    if (j.is_array()) {
        if (j.size() != 4)
            return "expected [left, right, top, bottom]";
        for (size_t i = 0; i < 4; ++i) {
            if (auto error = FieldCodec<float>::Read(j[i], *sides[i], ctx); !error.empty())
                return error;
        }
        return {};
    }
    if (!j.is_object())
        return "expected {\"left\", \"right\", \"top\", \"bottom\"}";
    static const char* kNames[4][2] = {
        {"left", "Left"}, {"right", "Right"}, {"top", "Top"}, {"bottom", "Bottom"}};
    // Either spelling of a side is accepted, and a side left out keeps the value already in out.
    // An unknown key ends the read with an error; sides read before it stay written.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (int i = 0; i < 4; ++i) {
            if (key != kNames[i][0] && key != kNames[i][1])
                continue;
            if (auto error = FieldCodec<float>::Read(value, *sides[i], ctx); !error.empty())
                return key + ": " + error;
            known = true;
        }
        if (!known)
            return "unknown side " + key;
    }
    return {};
}

void LayoutGroup::Fields(FieldVisitor& v) {
    v.Field("Padding", padding).Field("ChildAlignment", childAlignment);
}

// Keeps sibling order. Inactive children, those about to be destroyed and those whose element
// ignores layout take no slot.
std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> children;
    GameObject& object = gameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (!child.ActiveSelf() || child.IsDestroyPending())
            continue;
        if (auto* element = child.GetComponent<LayoutElement>(); element && element->ignoreLayout)
            continue;
        children.push_back(&child);
    }
    return children;
}

void LayoutGroup::Arrange() {
    auto children = LayoutChildren();
    if (children.empty())
        return;
    auto rects = ChildRects(children);
    // With own = {-100, -50, 200, 100} and a child pivot of 0.5 on both axes, the rectangle {10,
    // 5, 40, 20} gives x = -100 + 10 + 20 = -70 and y = 50 - 5 - 10 = 35.
    Rect own = transform().LocalRect();
    for (size_t i = 0; i < children.size(); ++i) {
        Transform& t = children[i]->transform();
        const Rect& r = rects[i];
        // Equal anchors span nothing of the parent, so the size set next does not stretch with the
        // group.
        t.anchorMin = t.anchorMax = {0, 1};
        t.size = r.Size();
        // From the group's top-left corner (y down) to the child's pivot in the group's space.
        t.localPosition = {own.x + r.x + t.pivot.x * r.w, own.YMax() - r.y - (1 - t.pivot.y) * r.h};
        t.MarkLaidOut();
    }
}

void LinearLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("Spacing", spacing)
        .Field("ChildControlWidth", childControlWidth)
        .Field("ChildControlHeight", childControlHeight)
        .Field("ChildForceExpandWidth", childForceExpandWidth)
        .Field("ChildForceExpandHeight", childForceExpandHeight);
}

// Built anew on each call, so a changed field counts from the next arrangement or size query.
layout::LinearOptions LinearLayoutGroup::Options() const {
    layout::LinearOptions o;
    o.vertical = Vertical();
    o.padding = padding;
    o.spacing = spacing;
    o.alignment = childAlignment;
    o.controlWidth = childControlWidth;
    o.controlHeight = childControlHeight;
    o.expandWidth = childForceExpandWidth;
    o.expandHeight = childForceExpandHeight;
    return o;
}

std::vector<layout::ChildSize> LinearLayoutGroup::Sizes(const std::vector<GameObject*>& children) const {
    std::vector<layout::ChildSize> sizes;
    sizes.reserve(children.size());
    for (GameObject* child : children) {
        layout::ChildSize s;
        s.current = child->transform().size;
        if (auto* element = child->GetComponent<LayoutElement>()) {
            s.preferred = {element->preferredWidth, element->preferredHeight};
            s.flexible = {element->flexibleWidth, element->flexibleHeight};
            // A preferred size counts even when the group does not control the size.
            if (element->preferredWidth >= 0 && !childControlWidth)
                s.current.x = element->preferredWidth;
            // A child 30 high with a preferred height of 50 goes in as 50; with -1 it stays 30,
            // while 0 counts as given.
            if (element->preferredHeight >= 0 && !childControlHeight)
                s.current.y = element->preferredHeight;
        }
        sizes.push_back(s);
    }
    return sizes;
}

Vec2 LinearLayoutGroup::PreferredSize() {
    return layout::PreferredLinear(Options(), Sizes(LayoutChildren()));
}

std::vector<Rect> LinearLayoutGroup::ChildRects(const std::vector<GameObject*>& children) {
    return layout::ArrangeLinear(Options(), transform().size, Sizes(children));
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("CellSize", cellSize)
        .Field("Spacing", spacing)
        .Field("StartCorner", startCorner)
        .Field("StartAxis", startAxis)
        .Field("Constraint", constraint)
        .Field("ConstraintCount", constraintCount);
}

layout::GridOptions GridLayoutGroup::Options() const {
    layout::GridOptions o;
    o.padding = padding;
    o.cellSize = cellSize;
    o.spacing = spacing;
    o.startCorner = startCorner;
    o.startAxisVertical = startAxis == Axis::Vertical;
    o.alignment = childAlignment;
    o.constraint = constraint;
    o.constraintCount = constraintCount;
    return o;
}

// The group's present size goes in because the number of columns and rows can depend on it.
Vec2 GridLayoutGroup::PreferredSize() {
    return layout::PreferredGrid(Options(), transform().size, static_cast<int>(LayoutChildren().size()));
}

std::vector<Rect> GridLayoutGroup::ChildRects(const std::vector<GameObject*>& children) {
    return layout::ArrangeGrid(Options(), transform().size, static_cast<int>(children.size()));
}

}  // namespace engine
