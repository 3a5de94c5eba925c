#pragma once

#include "engine/object/Component.hpp"

namespace engine {

// Clips everything below its element to the element's rectangle (its bounding box on the
// canvas when turned), for drawing and for the pointer. Its own graphic is not clipped.
class Mask : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kMask;
    using RoleType = Mask;
    Mask() { AddRole(kRole); }
    std::string TypeName() const override { return "Mask"; }
};

}  // namespace engine
