#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {

// Sizes a layout group uses for its element instead of the element's own size.
// Negative means "not given". Scene fields: PreferredWidth, PreferredHeight, FlexibleWidth,
// FlexibleHeight, IgnoreLayout.
class LayoutElement : public Component {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = 0;
    float flexibleHeight = 0;
    bool ignoreLayout = false;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "LayoutElement"; }
};

}  // namespace engine
