/*
 * Shows one of two sets of objects when the banner is enabled and hides the other, by whether the
 * current game mode is TOURNAMENT; Fields hands both sets to the visitor.
 */
#include "tournament/results/BannerVictoryController.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void BannerVictoryController::Fields(engine::FieldVisitor& v) {
    v.Field("_NormalModeButton", NormalModeButton).Field("_TournamentModeButton", TournamentModeButton);
}

void BannerVictoryController::OnEnable() {
    bool tournament = GameManager::CurrentGameMode == GameMode::TOURNAMENT;
    for (auto& object : NormalModeButton) {
        // An entry may be unset and is passed over.
        if (object)
            object->SetActive(!tournament);
    }
    for (auto& object : TournamentModeButton) {
        if (object)
            object->SetActive(tournament);
    }
}

}  // namespace quillrun
