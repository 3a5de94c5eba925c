#pragma once

#include <string>
#include <vector>

#include "rules/GameSession.hpp"
#include "rules/MoveLog.hpp"

namespace quillrun::rules {

struct ReplayResult {
    bool ok = false;
    // "result: WIN|GAME_OVER|UNFINISHED score=S target=T", or what stopped the replay.
    std::string line;
    int failedAction = -1;
    SessionState state = SessionState::NotStarted;
    int score = 0;
    // Every event of the game up to the end or the refused action, in order.
    std::vector<GameEvent> events;
};

// "result: WIN score=S target=T"; a game waiting on a rescue has failed (GAME_OVER).
std::string ResultLine(SessionState state, int score, int target);
// WIN, GAME_OVER or UNFINISHED.
const char* ResultName(SessionState state);

// Plays a logged game again on a lexicon of the log's words (the caller checks the dictionary
// version). Refused at the first action the rules do not allow, or when the log claims a
// result the actions do not reach.
ReplayResult Replay(const MoveLog& log, const Lexicon& lexicon);

}  // namespace quillrun::rules
