#include "app/navigation/BackToHomeButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"

namespace quillrun {

std::function<GameMode()>& BackToHomeButton::CurrentGameMode() {
    static std::function<GameMode()> mode = [] { return GameMode::NORMAL; };
    return mode;
}

void BackToHomeButton::Click() {
    IntersticialManager::PresentAd(NavigateHome);
}

void BackToHomeButton::NavigateHome() {
    bool tournament = CurrentGameMode() && CurrentGameMode()() == GameMode::TOURNAMENT;
    Navigator::ResetStates({tournament ? GameState::HOMETOURNOIS : GameState::HOMESOLO});
}

}  // namespace quillrun
