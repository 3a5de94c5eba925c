#include "engine/scene/TransformFields.hpp"

namespace engine {

void VisitTransformFields(FieldVisitor& visitor, Transform& transform) {
    visitor.Field("position", transform.localPosition)
        .Field("rotation", transform.localRotation)
        .Field("scale", transform.localScale)
        .Field("size", transform.size);
}

}  // namespace engine
