#pragma once

#include <optional>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// Keeps the carousel's rectangle at zero vertical offsets, and its horizontal offsets
// across a deactivation.
class ForceCarouselPosition : public engine::Component {
public:
    std::optional<engine::Vec2> OffsetMin;
    std::optional<engine::Vec2> OffsetMax;

    std::string TypeName() const override { return "ForceCarouselPosition"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace quillrun
