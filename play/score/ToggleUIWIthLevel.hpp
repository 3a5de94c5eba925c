#pragma once

#include "engine/object/Component.hpp"

namespace engine {
class Image;
}

namespace quillrun {

// A padlock picture: locked while the last unlocked level is below the level it waits for.
class ToggleUIWIthLevel : public engine::Component {
public:
    std::string _lock;
    std::string _unlock;
    engine::Ref<engine::Image> _image;
    int _levelToUnlock = 0;

    void LevelToUnlock(int i);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ToggleUIWIthLevel"; }
};

}  // namespace quillrun
