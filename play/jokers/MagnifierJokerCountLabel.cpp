#include "play/jokers/MagnifierJokerCountLabel.hpp"

#include <string>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void MagnifierJokerCountLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        // The board's slots carry it too, in games with no catalogue service (tests, tools):
        // the built-in configuration then serves.
        if (GameConfiguration::Instance())
            co_await GameConfiguration::WaitInitialization();
        if (auto* label = gameObject().GetComponent<engine::Label>())
            label->SetText(detail::TranslateFormat("common.coin-format",
                                                   RemoteConfigService::RemoteConfig::HintJokerCost()));
    });
}

}  // namespace quillrun
