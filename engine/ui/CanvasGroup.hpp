#pragma once

#include "engine/object/Component.hpp"

namespace engine {

// A fade group: its opacity multiplies down the tree; it can also make its elements
// ignore the pointer or stop their widgets from reacting.
// Scene fields: Alpha, Interactable, BlocksRaycasts.
class CanvasGroup : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kCanvasGroup;
    using RoleType = CanvasGroup;
    CanvasGroup() { AddRole(kRole); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "CanvasGroup"; }
};

}  // namespace engine
