/*
 * Hands each of the element's sizing members and its ignore flag to the field visitor under its
 * scene name.
 */
#include "engine/ui/LayoutElement.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void LayoutElement::Fields(FieldVisitor& v) {
    v.Field("PreferredWidth", preferredWidth)
        .Field("PreferredHeight", preferredHeight)
        .Field("FlexibleWidth", flexibleWidth)
        .Field("FlexibleHeight", flexibleHeight)
        .Field("IgnoreLayout", ignoreLayout);
}

}  // namespace engine
