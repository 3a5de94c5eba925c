/*
 * Gives the remotely configured step reward, narrowed to int, as this button's amount.
 */
#include "economy/video/StepRewardVideoOnClick.hpp"

#include "catalogue/RemoteConfigService.hpp"

namespace quillrun {

int StepRewardVideoOnClick::Amount() const {
    return static_cast<int>(RemoteConfigService::RemoteConfig::IntermediateLevelReward());
}

}  // namespace quillrun
