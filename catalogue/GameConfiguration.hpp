#pragma once

#include "app/services/AInGameSingleton.hpp"

namespace quillrun {

// The game's configuration service: its initialisation readies what every game needs.
class GameConfiguration : public AInGameSingleton<GameConfiguration> {
protected:
    engine::Task<void> Initialize() override;
};

}  // namespace quillrun
