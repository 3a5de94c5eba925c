#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/core/Result.hpp"

namespace quillrun {

// The game's command line. Tools and checks rely on every option: keep each one working.
struct CommandLineOptions {
    bool headless = false;                // the fixed-step headless host instead of a window
    std::optional<std::uint64_t> frames;  // stop after N frames counted from the main scene's load
    std::string dataDir;                  // persistent data directory (else QUILLRUN_DATA_DIR, XDG)
    std::string scene;                    // load this scene instead of the start-up scene
    std::string screenshot;               // after the last frame, save the canvas as PNG
    std::string language;                 // the device culture for the run ("fr-FR")
    std::vector<GameState> states;        // navigator states once the main scene has loaded
    std::string advert;                   // "interstitial" or "video": shown once the main scene is up
    bool help = false;
    std::optional<int> level;           // play the level at this catalogue index (unlocked for the run)
    std::optional<std::uint32_t> seed;  // seed of the shared random generator, so a run repeats
    bool autoplay = false;              // start the selected level and play it to its end
    std::vector<std::string> debug;     // "NAME=VALUE" switches of the debug service, in order
    bool realtime = false;              // headless frames paced at 60 a second of wall-clock time
    std::string settings;               // deployment settings file (else QUILLRUN_SETTINGS, else the tree's)
    std::string link;         // a deep link handed over by the system (https://... or quillrun://...)
    bool frameStats = false;  // print the main-thread time per frame at exit
    bool vsync = true;        // the window presents on the display's refresh
    std::optional<std::pair<int, int>> levels;  // with --autoplay: catalogue levels A to B in a row
    std::optional<int> textSize;                // text size in percent for this run (100, 125 or 150)
    std::string input = "drag";                 // how the autoplayer plays: drag, tap or keyboard
    std::string record;                         // write each game's move log here when it ends
    std::string exportFile;                     // write the player's progress to this file and exit
    std::string importFile;                     // replace the player's progress by this file and exit
    std::optional<int> tournament;      // with --autoplay: enter this tournament from the lobby and play it
    std::string player = "autoplayer";  // the account name --tournament creates when there is none
    std::optional<int> claim;           // open the lobby and claim this tournament's reward
};

engine::Result<CommandLineOptions> ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();

}  // namespace quillrun
