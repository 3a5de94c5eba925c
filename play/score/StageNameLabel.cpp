/*
 * Fills the label on its own element with the name of the current level's stage, in a routine
 * started at each enable because the configuration may not be ready yet.
 */
#include "play/score/StageNameLabel.hpp"

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/StageName.hpp"

namespace quillrun {

void StageNameLabel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        co_await GameConfiguration::WaitInitialization();
        // Label and level are looked up after the wait, so they are the ones current at that
        // moment; if either is missing the text stays as it was.
        auto* label = gameObject().GetComponent<engine::Label>();
        if (!label || !GameManager::Level)
            co_return;
        const auto& stage = GameManager::Level->Stage();
        label->SetText(StageName(
            stage.Id, stage.Name.ForISOLanguageName(LocalizationManager::GetSystemIsoLanguage(true))));
    });
}

}  // namespace quillrun
