/*
 * Drives a session by rebuilding a plain view of the board before each move, asking the strategy
 * for a decision and applying it. The action list it fills can be replayed on a session with the
 * same rules and seed.
 */
#pragma once

#include "rules/GameSession.hpp"
#include "rules/MoveLog.hpp"
#include "tools/autoplay/AutoplayStrategy.hpp"

namespace quillrun::rules::testing {

// Plays a started session to its end with the autoplayer's strategy, recording each action;
// at most maxActions of them. The session's lexicon must be the loaded Words (the strategy
// asks Words).
inline void PlayWithStrategy(GameSession& game, std::vector<MoveAction>& actions, int maxActions = 1000) {
    using autoplay::Move;
    // A session waiting on a rescue also ends the loop, since its state is then Oops and not
    // Playing.
    for (int i = 0; i < maxActions && game.State() == SessionState::Playing && game.CurrentCard(); ++i) {
        autoplay::BoardView board;
        for (int r = 0; r < static_cast<int>(game.Rows().size()); ++r) {
            const auto& row = game.Rows()[static_cast<size_t>(r)];
            // A row without a valid word is shown with value 0.
            board.rows.push_back({row.word, game.Rules().rowLength,
                                  game.RowHasValidWord(r) ? game.RowValue(r) : 0,
                                  static_cast<int>(row.word.size()) >= game.Rules().rowLength});
        }
        board.letter = game.CurrentCard()->letter;
        board.kind = game.CurrentCard()->kind;
        board.score = game.Score();
        // Modes other than NORMAL are shown to the strategy with target 0.
        board.target = game.Rules().mode == GameMode::NORMAL ? game.Target() : 0;
        board.deckSize = static_cast<int>(game.Deck().size());
        board.hasBin = game.Data().freeTrashes > 0;
        const Move move = autoplay::AutoplayStrategy::Decide(board);
        switch (move.kind) {
            case Move::Kind::Drop:
                // Logged before it is played, and the result is not checked, so a refused move
                // would stay in the log.
                actions.push_back({MoveAction::Kind::Place, move.row});
                game.Place(move.row);
                break;
            case Move::Kind::Tap:
                actions.push_back({MoveAction::Kind::Cash, move.row});
                game.CashRow(move.row);
                break;
            case Move::Kind::Bin:
                actions.push_back({MoveAction::Kind::Bin, -1});
                game.Bin();
                break;
        }
    }
}

}  // namespace quillrun::rules::testing
