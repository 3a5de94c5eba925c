/*
 * Registers the home's component classes under text names and resets the class-wide state of the
 * carousel.
 */
#include "home/HomeComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "home/Carousel.hpp"
#include "home/ForceCarouselPosition.hpp"
#include "home/LevelBorder.hpp"
#include "home/LevelCell.hpp"
#include "home/PlayButton.hpp"
#include "home/Stage.hpp"
#include "home/StageBackgroundColorSync.hpp"
#include "home/UnlockLevelForTest.hpp"
#include "home/WalletDisplay.hpp"

namespace quillrun {

// For Carousel, Stage or LevelCell the key equals what TypeName() returns, so a rename has to keep
// the two equal.
void RegisterHomeComponents(engine::ComponentRegistry& registry) {
    registry.Register<Carousel>("Carousel");
    registry.Register<Stage>("Stage");
    registry.Register<LevelCell>("LevelCell");
    registry.Register<LevelBorder>("LevelBorder");
    registry.Register<PlayButton>("PlayButton");
    registry.Register<StageBackgroundColorSync>("StageBackgroundColorSync");
    registry.Register<ForceCarouselPosition>("ForceCarouselPosition");
    registry.Register<UnlockLevelForTest>("UnlockLevelForTest");
    registry.Register<WalletDisplay>("WalletDisplay");
}

// Carousel's unlock event is static and outlives any single carousel, so destroying the home does
// not clear it.
void ResetHomeState() {
    Carousel::ResetEvents();
}

}  // namespace quillrun
