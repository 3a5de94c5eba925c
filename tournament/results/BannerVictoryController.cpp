#include "tournament/results/BannerVictoryController.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void BannerVictoryController::Fields(engine::FieldVisitor& v) {
    v.Field("_NormalModeButton", _NormalModeButton).Field("_TournamentModeButton", _TournamentModeButton);
}

void BannerVictoryController::OnEnable() {
    bool tournament = GameManager::CurrentGameMode == GameMode::TOURNAMENT;
    for (auto& object : _NormalModeButton) {
        if (object)
            object->SetActive(!tournament);
    }
    for (auto& object : _TournamentModeButton) {
        if (object)
            object->SetActive(tournament);
    }
}

}  // namespace quillrun
