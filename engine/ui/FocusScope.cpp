/*
 * Tells the current UI system's focus that this scope has opened whenever it is enabled, if that
 * system exists.
 */
#include "engine/ui/FocusScope.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void FocusScope::Fields(FieldVisitor& v) {
    v.Field("Default", Default);
}

void FocusScope::OnEnable() {
    if (UiSystem::HasCurrent())
        UiSystem::Current().Focus().Opened(*this);
}

}  // namespace engine
