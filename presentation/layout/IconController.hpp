#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.hpp"

namespace quillrun {

// A toggle with a picture: the avatar choice's items. Scene fields: _toggle, _images.
class IconController : public engine::Component {
public:
    engine::Ref<engine::GameObject> _toggle;
    std::vector<engine::Ref<engine::GameObject>> _images;

    void Init(const std::string& sprite, engine::GameObject* group);
    engine::GameObject* Toggle() const { return _toggle.Get(); }
    const std::string& Sprite() const { return _sprite; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "IconController"; }

private:
    std::string _sprite;
};

}  // namespace quillrun
