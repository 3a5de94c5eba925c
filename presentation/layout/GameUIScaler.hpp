#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// Scales its element with the board's letter scale, within optional bounds.
// Scene fields: UseMinScale, UseMaxScale, MinScale, MaxScale.
class GameUIScaler : public engine::Component {
public:
    bool UseMinScale = false;
    bool UseMaxScale = false;
    engine::Vec2 MinScale{0, 0};
    engine::Vec2 MaxScale{10, 10};

    engine::Vec2 Clamp(engine::Vec2 scale) const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "GameUIScaler"; }

protected:
    void Update() override;
};

}  // namespace quillrun
