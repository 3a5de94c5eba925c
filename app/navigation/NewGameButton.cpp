/*
 * Routes a click through BackToLevelPreview's navigation, so a tournament game returns to its
 * lobby rather than to the solo preview.
 */
#include "app/navigation/NewGameButton.hpp"

#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/Navigator.hpp"

namespace quillrun {

void NewGameButton::OnEnable() {
    if (!Button)
        Button = OwnButton();
    NavigationButton::OnEnable();
}

void NewGameButton::Click() {
    Navigator::AfterInterstitial(BackToLevelPreview::NavigateToPreview);
}

}  // namespace quillrun
