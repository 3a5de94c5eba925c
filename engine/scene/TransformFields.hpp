#pragma once

#include "engine/object/Transform.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

// The transform members a scene file may set ("position", "rotation", "scale", "size", ...).
void VisitTransformFields(FieldVisitor& visitor, Transform& transform);

}  // namespace engine
