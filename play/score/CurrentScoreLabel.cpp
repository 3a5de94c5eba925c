#include "play/score/CurrentScoreLabel.hpp"

#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void CurrentScoreLabel::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Label>())
        label->SetText(std::to_string(GameManager::CurrentScore));
}

void StepRewardAmountLabel::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Label>())
        label->SetText("+" + std::to_string(RemoteConfigService::RemoteConfig::IntermediateLevelReward()));
}

}  // namespace quillrun
