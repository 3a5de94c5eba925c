/*
 * Exposes the group's opacity and pointer switches as named scene fields.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("Alpha", alpha).Field("Interactable", interactable).Field("BlocksRaycasts", blocksRaycasts);
}

}  // namespace engine
