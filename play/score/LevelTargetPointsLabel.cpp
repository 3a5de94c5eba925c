/*
 * Writes the current level's target score into the label beside it once the configuration is
 * ready, and leaves the text alone when there is no label or no level.
 */
#include "play/score/LevelTargetPointsLabel.hpp"

#include <string>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void LevelTargetPointsLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        co_await GameConfiguration::WaitInitialization();
        auto* label = gameObject().GetComponent<engine::Label>();
        if (label && GameManager::Level)
            label->SetText(std::to_string(GameManager::Level->GetTargetScore()));
    });
}

}  // namespace quillrun
