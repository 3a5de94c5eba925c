/*
 * Sends a click straight to Navigator::ResetStates with the state read from its fields, with no
 * interstitial.
 */
#include "app/navigation/NavigateOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void NavigateOnClick::Fields(engine::FieldVisitor& v) {
    v.Field("TargetState", TargetState);
}

void NavigateOnClick::Click() {
    Navigator::ResetStates({TargetState});
}

}  // namespace quillrun
