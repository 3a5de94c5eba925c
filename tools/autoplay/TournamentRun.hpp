#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "tools/autoplay/PointerScript.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace quillrun::autoplay {

class AutoPlayer;

// Takes a tournament through the lobby as a person does, with the pointer: centres its card
// with a drag, then either presses its claim button (Claim) or opens the preview, presses
// play, creates the account on the account screen when there is none, lets the AutoPlayer
// play the game, and waits for the score post (Play).
class TournamentRun {
public:
    enum class Goal { Play, Claim };

    TournamentRun(engine::Engine& engine, AutoPlayer& player, Goal goal, int tournamentId, std::string name);
    ~TournamentRun();
    TournamentRun(const TournamentRun&) = delete;
    TournamentRun& operator=(const TournamentRun&) = delete;

    void Start();
    bool Finished() const { return phase_ == Phase::Done; }
    // "result: WIN|GAME_OVER tournament=ID score=S rank=R"; R is 0 when the post failed.
    std::string ResultLine() const;

private:
    enum class Phase { Idle, Lobby, Preview, Account, AccountWait, Playing, Posting, Claiming, Done };
    void Frame();
    void Tap(engine::GameObject& object);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    void Finish(bool won);

    AutoPlayer& player_;
    Goal goal_;
    int tournamentId_;
    std::string name_;
    engine::ScopedConnection frame_;
    PointerScript hand_;
    Phase phase_ = Phase::Idle;
    int waited_ = 0;
    int attempts_ = 0;
    bool won_ = false;
    int score_ = 0;
    int rank_ = 0;
};

}  // namespace quillrun::autoplay
