#pragma once

#include "engine/object/Component.hpp"

namespace engine {

// Sizes its element to what its layout group (or label) needs, on either axis; the
// content of a scroll view grows with its items this way.
// Scene fields: HorizontalFit, VerticalFit (0 unconstrained, 1 preferred size).
class ContentSizeFitter : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kContentSizeFitter;
    using RoleType = ContentSizeFitter;
    ContentSizeFitter() { AddRole(kRole); }
    enum class Fit { Unconstrained, PreferredSize };

    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "ContentSizeFitter"; }
    // Applies the fit now (the layout pass calls it every frame).
    void Apply();
};

}  // namespace engine
