/*
 * Only requests the WARN_ALERT state; the class keeps no data.
 */
#include "app/popups/AlertService.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

void AlertService::WarnNoVideo() {
    Navigator::AddStates({GameState::WARN_ALERT});
}

}  // namespace quillrun
