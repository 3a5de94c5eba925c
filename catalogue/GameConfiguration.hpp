#pragma once

#include <optional>
#include <string>

#include "app/services/AInGameSingleton.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

// Holds the level catalogue for the run and readies what every game needs: at start it
// builds the catalogue from the cached copy (data directory + "/levels.json") or the
// shipped one, loads the dictionary of the device culture and selects the level to show.
class GameConfiguration : public AInGameSingleton<GameConfiguration> {
public:
    static constexpr const char* kCacheFile = "levels.json";

    // The unlocked level with the highest position, or null before the catalogue is built.
    static GameLevel* GetLastUnlockedLevel();
    // The level after `level`, or null for the last one.
    static GameLevel* GetNextLevel(const GameLevel& level);
    // Raised at start-up with the level to show first; the game flow selects it.
    static engine::Event<GameLevel&>& LevelSelected();

    // The catalogue text to use: the cache when it exists and is not empty, else the shipped text.
    static std::optional<std::string> ReadCatalogueText(std::string& source);

protected:
    engine::Task<void> Initialize() override;
};

}  // namespace quillrun
