/*
 * Writes the undo price into the label on its own object at each enabling, from a routine that
 * first waits for the game configuration.
 */
#include "play/jokers/UndoJokerCountLabel.hpp"

#include <string>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void UndoJokerCountLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        co_await GameConfiguration::WaitInitialization();
        // The label is looked up after the wait; without one there is nothing to write.
        if (auto* label = gameObject().GetComponent<engine::Label>())
            label->SetText(detail::TranslateFormat("common.coin-format",
                                                   RemoteConfigService::RemoteConfig::UndoJokerCost()));
    });
}

}  // namespace quillrun
