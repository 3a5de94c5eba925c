/*
 * Reads the step reward from remote config at each enable and shows it as "+N"; an element without
 * a label is left alone.
 */
#include "economy/video/SetLabelToStepCoinReward.hpp"

#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void SetLabelToStepCoinReward::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Label>())
        label->SetText("+" + std::to_string(RemoteConfigService::RemoteConfig::IntermediateLevelReward()));
}

}  // namespace quillrun
