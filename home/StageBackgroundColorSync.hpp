#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace engine {
class Image;
}

namespace quillrun {

// An image that fades to the selected level's stage background colour.
class StageBackgroundColorSync : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    std::string ColorString;
    engine::Ref<engine::Image> Image;

    std::string TypeName() const override { return "StageBackgroundColorSync"; }

protected:
    void OnCreate() override;
    void Update() override;
};

}  // namespace quillrun
