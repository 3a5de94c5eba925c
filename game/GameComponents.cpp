#include "game/GameComponents.hpp"

#include "app/navigation/Navigator.hpp"
#include "app/services/Initializer.hpp"
#include "app/startup/Initialization.hpp"
#include "app/startup/Loader.hpp"
#include "app/startup/StartGame.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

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
}

}  // namespace quillrun
