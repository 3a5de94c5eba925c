/*
 * Plays a recorded game through a fresh GameSession and reports where it ended. Replay seeds the
 * session from the log, starts it, then feeds it the actions in order, gathering events as it
 * goes. It stops at the first refusal; otherwise it compares the final state and score with the
 * log's claim, if there is one.
 */
#include "rules/Replay.hpp"

#include <fmt/format.h>

#include <iterator>

namespace quillrun::rules {

const char* ResultName(SessionState state) {
    switch (state) {
        case SessionState::Won:
            return "WIN";
        case SessionState::GameOver:
        case SessionState::Oops:
            return "GAME_OVER";
        default:
            return "UNFINISHED";
    }
}

std::string ResultLine(SessionState state, int score, int target) {
    return fmt::format("result: {} score={} target={}", ResultName(state), score, target);
}

ReplayResult Replay(const MoveLog& log, const Lexicon& lexicon) {
    ReplayResult out;
    auto rules = log.rules;
    // The log's mode wins over the one inside its rules, which can differ when the log was not
    // built by FromJson.
    rules.mode = log.mode;
    GameSession game(rules, lexicon, log.seed);
    // Moves only the events out, so the refusal in the same result can still be tested and printed
    // afterwards.
    auto keep = [&out](ActionResult& r) {
        out.events.insert(out.events.end(), std::make_move_iterator(r.events.begin()),
                          std::make_move_iterator(r.events.end()));
    };
    auto start = game.Start();
    keep(start);
    for (size_t i = 0; i < log.actions.size(); ++i) {
        const auto& a = log.actions[i];
        ActionResult r;
        switch (a.kind) {
            case MoveAction::Kind::Place:
                r = game.Place(a.row);
                break;
            case MoveAction::Kind::Cash:
                r = game.CashRow(a.row);
                break;
            case MoveAction::Kind::Bin:
                r = game.Bin();
                break;
            case MoveAction::Kind::Rescue:
                r = game.TakeRescue();
                break;
            case MoveAction::Kind::Hint:
                r = game.UseJoker(JokerKind::Hint, a.row);
                break;
        }
        keep(r);
        // Events are kept before this test, so those of a refused action would be included too.
        // The index reported counts from 0.
        if (!r) {
            out.failedAction = static_cast<int>(i);
            out.line =
                a.row >= 0
                    ? fmt::format("illegal action {}: {} row {}: {}", i, ActionName(a.kind), a.row, r.refusal)
                    : fmt::format("illegal action {}: {}: {}", i, ActionName(a.kind), r.refusal);
            out.state = game.State();
            out.score = game.Score();
            return out;
        }
    }
    out.state = game.State();
    out.score = game.Score();
    // A claim of WIN with 120 fails if the actions reach UNFINISHED with 120, since both parts
    // must agree. failedAction stays -1 here, which tells a mismatch from a refused action.
    if (log.claimed && (log.claimed->result != ResultName(out.state) || log.claimed->score != out.score)) {
        out.line = fmt::format("result mismatch: the log claims {} score={}, its actions reach {} score={}",
                               log.claimed->result, log.claimed->score, ResultName(out.state), out.score);
        return out;
    }
    out.ok = true;
    out.line = ResultLine(out.state, out.score, game.Target());
    return out;
}

}  // namespace quillrun::rules
