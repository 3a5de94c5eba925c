#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// A marker the tournament lobby finds by type to locate a point of its layout.
class TargetCenter : public engine::Component {
public:
    std::string TypeName() const override { return "TargetCenter"; }
};

}  // namespace quillrun
