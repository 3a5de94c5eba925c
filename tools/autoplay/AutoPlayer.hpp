#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "tools/autoplay/AutoplayStrategy.hpp"
#include "tools/autoplay/PointerScript.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace quillrun::autoplay {

// Plays the selected level to its end the way a person does: it reads the board each
// frame, chooses a move, and performs it through the pointer input (press, drag, release
// on a row; a tap on a row to cash it), never by calling the game.
class AutoPlayer {
public:
    enum class Outcome { None, Win, GameOver };
    // How a card reaches its row: dragged, tapped then its row tapped, or by the keyboard.
    enum class InputMode { Drag, Tap, Keyboard };

    explicit AutoPlayer(engine::Engine& engine, InputMode input = InputMode::Drag);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Enters the game as its play button would (navigator reset to IN_GAME).
    void StartLevel();
    // Plays the game the screens have already started (a tournament entered from its lobby).
    void FollowGame() { started_ = true; }
    Outcome GetOutcome() const { return outcome_; }
    bool Finished() const { return outcome_ != Outcome::None; }
    // "result: WIN score=S target=T" (or GAME_OVER).
    std::string ResultLine() const;
    int MovesMade() const { return moves_; }
    // A run that shows no progress for this long of game time is stuck: it says so once.
    static constexpr std::chrono::seconds kStallLimit{60};
    // The line that says where the run got stuck, once it is; the run is then over.
    const std::optional<std::string>& Stalled() const { return stalled_; }

    // Plays catalogue levels first to last in a row through the screens: home and its play
    // button, the preview, the game, the results (once paid), back home with its unlock.
    // A lost level is left for home and the next one opened for the run, as --level does.
    void RunLevels(int first, int last);
    // "result: WIN|GAME_OVER level=N score=S target=T coins=C", one per level finished
    // since the last call.
    std::vector<std::string> TakeLines();

private:
    enum class Phase { Home, Preview, Playing, Results, Lost, Done };

    void Frame();
    void WatchProgress();
    // One frame of play on the board; the outcome once the game has ended.
    Outcome PlayFrame();
    void PlayMoves();
    // Reads, then closes, a popup showing over the game or its screens; false when none shows.
    bool CloseOverlay();
    void LevelsFrame();
    // A press and release on the object's centre, over the next frames.
    void TapOn(const engine::GameObject& object);
    std::string LevelLine(Outcome outcome) const;
    void Plan();
    BoardView ReadBoard() const;

    void PlanKeys(const struct Move& move);

    InputMode input_;
    engine::ScopedConnection frame_;
    PointerScript hand_;
    int settled_ = 0;
    int guidanceHeld_ = 0;
    int moves_ = 0;
    Outcome outcome_ = Outcome::None;
    bool started_ = false;
    int lastDeck_ = -1;
    int lastRow_ = -1;
    int repeats_ = 0;
    std::vector<int> blocked_;
    bool levelsRun_ = false;
    Phase phase_ = Phase::Home;
    int current_ = 0;
    int last_ = 0;
    int held_ = 0;
    bool rewarded_ = false;
    bool homeSeen_ = false;
    int advertHeld_ = 0;
    std::vector<std::string> lines_;
    engine::ScopedConnection rewardedConnection_;

    struct Progress {
        int phase = 0;
        int level = 0;
        std::vector<GameState> states;
        int deck = 0;
        int score = 0;
        int letters = 0;
        int lines = 0;
        bool card = false;
        bool operator==(const Progress&) const = default;
    };
    Progress progress_;
    bool seen_ = false;
    engine::TimePoint progressAt_{};
    int linesMade_ = 0;
    std::optional<std::string> stalled_;
};

}  // namespace quillrun::autoplay
