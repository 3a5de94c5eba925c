#pragma once

#include <vector>

#include "engine/object/Component.hpp"

namespace engine {
class Image;
}

namespace quillrun {

class LevelCell;

// The selection frame of a stage panel: glides to the selected cell and hides without one.
class LevelBorder : public engine::Component {
public:
    static constexpr float kSpeed = 1000.0f;

    std::vector<engine::Ref<LevelCell>> Levels;
    engine::Ref<engine::Image> Image;

    std::string TypeName() const override { return "LevelBorder"; }

protected:
    void OnCreate() override;
    void Update() override;
};

}  // namespace quillrun
