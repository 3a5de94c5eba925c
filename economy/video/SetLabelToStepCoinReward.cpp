/*
 * Puts the remote configuration's step reward on the label each time the element is enabled.
 */
#include "economy/video/SetLabelToStepCoinReward.hpp"

#include <fmt/format.h>

#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void SetLabelToStepCoinReward::Fields(engine::FieldVisitor& v) {
    v.Field("Text", Text);
}

void SetLabelToStepCoinReward::OnEnable() {
    auto* label = gameObject().GetComponent<engine::Label>();
    if (!label)
        return;
    const int amount = RemoteConfigService::RemoteConfig::IntermediateLevelReward();
    if (Text.empty()) {
        label->SetText("+" + std::to_string(amount));
        return;
    }
    // The pattern is a translation known only at run time, so fmt::runtime is needed to pass it;
    // "Win {0} coins" with 50 gives "Win 50 coins".
    label->SetText(fmt::format(fmt::runtime(LocalizationManager::GetString(Text)), amount));
}

}  // namespace quillrun
