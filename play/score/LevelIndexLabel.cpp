/*
 * Captions its label from a routine that waits for the configuration and then the game manager,
 * because the mode and the level are read from the latter.
 */
#include "play/score/LevelIndexLabel.hpp"

#include <fmt/format.h>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void LevelIndexLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        co_await GameConfiguration::WaitInitialization();
        co_await GameManager::WaitInitialization();
        auto* label = gameObject().GetComponent<engine::Label>();
        if (!label)
            co_return;
        // Tournament mode wins even if a level is set; with neither, the label keeps its text.
        if (GameManager::CurrentGameMode == GameMode::TOURNAMENT) {
            label->SetText(LocalizationManager::GetUpperString("common.tournament.singular"));
        } else if (auto* level = GameManager::Level) {
            // The index counts from zero, so level index 0 is shown as 1.
            label->SetText(fmt::format("{0} {1}", LocalizationManager::GetUpperString("common.level.0"),
                                       level->LevelDescriptor().Index + 1));
        }
    });
}

}  // namespace quillrun
