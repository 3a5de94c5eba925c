/*
 * Gives an item its sprite name, puts it on the linked images and joins the linked toggle to a
 * group; missing objects or components are skipped.
 */
#include "presentation/layout/IconController.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"

namespace quillrun {

void IconController::Fields(engine::FieldVisitor& v) {
    v.Field("_toggle", _toggle).Field("_images", _images);
}

void IconController::Init(const std::string& sprite, engine::GameObject* group) {
    if (auto* toggle = _toggle ? _toggle->GetComponent<engine::Toggle>() : nullptr) {
        // Without a ToggleGroup on the given object, the toggle keeps the group it has.
        if (auto* g = group ? group->GetComponent<engine::ToggleGroup>() : nullptr)
            toggle->SetGroup(g);
    }
    _sprite = sprite;
    for (auto& object : _images) {
        if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr)
            image->SetSprite(sprite);
    }
}

}  // namespace quillrun
