/*
 * Switches each object in its target list active whenever the component is enabled, skipping
 * references that resolve to nothing.
 */
#include "play/jokers/ShowOnEnable.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void ShowOnEnable::Fields(engine::FieldVisitor& v) {
    v.Field("Targets", Targets);
}

void ShowOnEnable::OnEnable() {
    for (auto& target : Targets) {
        if (auto* object = target.Get())
            object->SetActive(true);
    }
}

}  // namespace quillrun
