/*
 * Starts a routine on every enable that waits for GameConfiguration and then writes the level's
 * Modifiers.Trash into the Label on the same object.
 */
#include "play/jokers/FreeTrashJokersCountLabel.hpp"

#include <string>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void FreeTrashJokersCountLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        // The level is read after this wait, not before it; with no level set the label shows 0.
        co_await GameConfiguration::WaitInitialization();
        if (auto* label = gameObject().GetComponent<engine::Label>())
            label->SetText(std::to_string(
                GameManager::Level ? GameManager::Level->LevelDescriptor().Modifiers.Trash : 0));
    });
}

}  // namespace quillrun
