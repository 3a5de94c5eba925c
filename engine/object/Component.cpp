/*
 * Turns changes of the enabled flag into World activation calls, and supplies the default field
 * list and type name that components can override.
 */
#include "engine/object/Component.hpp"

#include "engine/core/TypeName.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"

namespace engine {

Component::~Component() { StopAllRoutines(); }

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored regardless, but World is told only when the object is active and the
    // component is not being destroyed.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyQueued_) return;
    if (enabled) {
        World::Current().ActivateComponent(*this);
    } else {
        World::Current().DeactivateComponent(*this);
    }
}

void Component::Fields(FieldVisitor&) {}

std::string Component::TypeName() const { return UnqualifiedTypeName(typeid(*this)); }

}  // namespace engine
