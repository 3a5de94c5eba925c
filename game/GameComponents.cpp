#include "game/GameComponents.hpp"

#include "app/navigation/AgreeToTermsButton.hpp"
#include "app/navigation/BackToHomeButton.hpp"
#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/CloseWhenTouchScreen.hpp"
#include "app/navigation/GameOverCloseButton.hpp"
#include "app/navigation/LegsGoToButton.hpp"
#include "app/navigation/LetsGoButton.hpp"
#include "app/navigation/NavigateOnClick.hpp"
#include "app/navigation/Navigator.hpp"
#include "app/navigation/NewGameButton.hpp"
#include "app/navigation/NextLevelButton.hpp"
#include "app/navigation/RemoveStateOnClick.hpp"
#include "app/popups/AlertService.hpp"
#include "app/popups/OpenClose.hpp"
#include "app/popups/OpenCloseBottom.hpp"
#include "app/popups/OpenCloseTop.hpp"
#include "app/popups/Popup.hpp"
#include "app/popups/PopupController.hpp"
#include "app/services/Initializer.hpp"
#include "app/startup/Initialization.hpp"
#include "app/startup/Loader.hpp"
#include "app/startup/StartGame.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "play/PlayComponents.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/Translator.hpp"

namespace quillrun {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<Initialization>("Initialization");
    registry.Register<Initializer>("Initializer");
    registry.Register<Loader>("Loader");
    registry.Register<LoaderUI>("LoaderUI");
    registry.Register<StartGame>("StartGame");
    registry.Register<LocalizationManager>("LocalizationManager");
    registry.Register<GameConfiguration>("GameConfiguration");
    registry.Register<RemoteConfigService>("RemoteConfigService");
    registry.Register<Player>("Player");
    registry.Register<Navigator>("Navigator");
    // Navigation, screens and texts.
    registry.Register<NavigateOnClick>("NavigateOnClick");
    registry.Register<RemoveStateOnClick>("RemoveStateOnClick");
    registry.Register<LegsGoToButton>("LegsGoToButton");
    registry.Register<LetsGoButton>("LetsGoButton");
    registry.Register<BackToHomeButton>("BackToHomeButton");
    registry.Register<NewGameButton>("NewGameButton");
    registry.Register<NextLevelButton>("NextLevelButton");
    registry.Register<BackToLevelPreview>("BackToLevelPreview");
    registry.Register<GameOverCloseButton>("GameOverCloseButton");
    registry.Register<CloseWhenTouchScreen>("CloseWhenTouchScreen");
    registry.Register<AgreeToTermsButton>("AgreeToTermsButton");
    registry.Register<OpenClose>("OpenClose");
    registry.Register<OpenCloseTop>("OpenCloseTop");
    registry.Register<OpenCloseBottom>("OpenCloseBottom");
    registry.Register<Popup>("Popup");
    registry.Register<PopupController>("PopupController");
    registry.Register<AlertService>("AlertService");
    registry.Register<Translator>("Translator");
    RegisterPlayComponents(registry);
}

}  // namespace quillrun
