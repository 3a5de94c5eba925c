/*
 * Returns to a home screen chosen by the mode reported through a replaceable function, which is
 * asked only when the navigation finally runs.
 */
#include "app/navigation/BackToHomeButton.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

std::function<GameMode()>& BackToHomeButton::CurrentGameMode() {
    static std::function<GameMode()> mode = [] { return GameMode::NORMAL; };
    return mode;
}

void BackToHomeButton::Click() {
    Navigator::AfterInterstitial(NavigateHome);
}

void BackToHomeButton::NavigateHome() {
    // An emptied function counts as not a tournament; calling it would throw.
    bool tournament = CurrentGameMode() && CurrentGameMode()() == GameMode::TOURNAMENT;
    Navigator::ResetStates({tournament ? GameState::HOMETOURNOIS : GameState::HOMESOLO});
}

}  // namespace quillrun
