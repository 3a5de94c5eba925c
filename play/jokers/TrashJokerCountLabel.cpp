#include "play/jokers/TrashJokerCountLabel.hpp"

#include <string>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void TrashJokerCountLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        co_await GameConfiguration::WaitInitialization();
        if (auto* label = gameObject().GetComponent<engine::Label>())
            // What the bin takes, so the price shown is the price paid.
            label->SetText(detail::TranslateFormat("common.coin-format", TrashJokerButton::kPaidTrashCost));
    });
}

}  // namespace quillrun
