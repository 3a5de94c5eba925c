/*
 * Ties the tournament's component classes to the names they are registered under, and hooks the
 * tournament half into the results screen.
 */
#include "tournament/screens/TournamentScreens.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "tournament/screens/CarouselTournament.hpp"
#include "tournament/screens/RankerLine.hpp"
#include "tournament/screens/TournamentButtons.hpp"
#include "tournament/screens/TournamentCard.hpp"
#include "tournament/screens/TournamentPreviewController.hpp"
#include "tournament/screens/TournamentResults.hpp"

namespace quillrun {

void RegisterTournamentComponents(engine::ComponentRegistry& registry) {
    registry.Register<CarouselTournament>("CarouselTournament");
    // TournamentCard::TypeName() returns this same string, so keep the two in step when renaming.
    registry.Register<TournamentCard>("TournamentCard");
    registry.Register<RankerLine>("RankerLine");
    registry.Register<TournamentPreviewController>("TournamentPreviewController");
    registry.Register<GoToTournamentPreviewButtonTag>("GoToTournamentPreviewButtonTag");
    registry.Register<PlayTournamentButton>("PlayTournamentButton");
    registry.Register<HomeToTournamentButton>("HomeToTournamentButton");
    registry.Register<ChangeGameModeButton>("ChangeGameModeButton");
    // TournamentResults is not a component, so it is not registered by name; it attaches itself
    // through WinOverlay's hook instead.
    TournamentResults::Install();
}

}  // namespace quillrun
