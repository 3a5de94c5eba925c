/*
 * Removes one configured state on a click and leaves the others active; its handler is connected
 * only while the component is enabled.
 */
#include "app/navigation/RemoveStateOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void RemoveStateOnClick::Fields(engine::FieldVisitor& v) {
    v.Field("StateToRemove", StateToRemove);
}

void RemoveStateOnClick::Click() {
    Navigator::RemoveStates({StateToRemove});
}

}  // namespace quillrun
