#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/startup/CommandLine.hpp"
#include "engine/core/Event.hpp"
#include "engine/host/Engine.hpp"
#include "engine/host/Screen.hpp"
#include "engine/link/DeepLinks.hpp"

namespace quillrun {

namespace autoplay {
class AutoPlayer;
class TournamentRun;
}  // namespace autoplay

// The game's scenes run on a host, one frame per Frame() call, so a host that owns its
// loop (the desktop's while loop) and one that is called back (a browser's animation
// frames) run the same code. Built on a host whose engine lives as long as it.
class GameRun {
public:
    // `step` runs the host's frame and is false once its window closed; `statsLine` gives
    // the host's --frame-stats line. `earlyErrors` counts error lines before the run.
    GameRun(engine::Engine& engine, engine::Screen& screen, const CommandLineOptions& options, int earlyErrors,
            std::function<bool()> step, std::function<std::string()> statsLine);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame; false once the run is over (quit asked, window closed, frames counted).
    bool Frame();
    // What ends a run (result lines, move log, screenshot); the exit code. Once.
    int Finish();
    // Frame() until it is false, then Finish().
    int Loop();

    // Where the result lines go: stdout by default.
    std::function<void(const std::string&)> print;

private:
    // Selects the level of --level or --levels, or ends the run when the catalogue lacks it.
    void ChooseLevel(const char* flag, int index);

    bool refusedLevel_ = false;
    engine::Engine& engine_;
    engine::Screen& screen_;
    CommandLineOptions options_;
    std::function<bool()> step_;
    std::function<std::string()> statsLine_;
    std::unique_ptr<engine::LinkListener> links_;
    std::unique_ptr<autoplay::AutoPlayer> player_;
    std::unique_ptr<autoplay::TournamentRun> tournamentRun_;
    std::vector<engine::ScopedConnection> connections_;
    int observer_ = 0;
    bool counting_ = false;
    std::uint64_t countedFrames_ = 0;
    int lingered_ = 0;
};

}  // namespace quillrun
