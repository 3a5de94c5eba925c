#pragma once

#include <cstdint>
#include <string>

#include "dictionary/LevelWords.hpp"
#include "rules/GameSession.hpp"
#include "rules/MoveLog.hpp"
#include "rules/TournamentSeed.hpp"
#include "rules/WordsLexicon.hpp"
#include "server/ScoreVerifier.hpp"

namespace quillrun::server {

// Plays a whole tournament game under these rules on the player's deal of this try, as a
// simple player would: the first row the card fits, a cash when nothing fits, a rescue after a
// misfit. For the load tool, the benchmarks and the tests, which need real games to post. False
// with a reason when the game does not end in a win.
inline bool PlayGreedyGame(const rules::LevelRules& r, const LevelWords& lists, std::int64_t tournamentId,
                           const std::string& player, int tryNumber, rules::MoveLog& log, int& score,
                           std::string& error) {
    using Kind = rules::MoveAction::Kind;
    const rules::WordsLexicon words(lists);
    log = rules::MoveLog{};
    log.culture = lists.Culture();
    log.dictionaryVersion = lists.Version();
    log.mode = GameMode::TOURNAMENT;
    log.tournamentId = std::to_string(tournamentId);
    log.seed = rules::TournamentSeed(player, log.tournamentId, tryNumber);
    log.rules = r;
    rules::GameSession game(r, words, log.seed);
    game.Start();
    for (int step = 0; step < 1000; ++step) {
        if (game.State() == rules::SessionState::Won || game.State() == rules::SessionState::GameOver) {
            break;
        }
        if (game.State() == rules::SessionState::Oops) {
            if (!game.TakeRescue()) {
                error = "rescue refused";
                return false;
            }
            log.actions.push_back({Kind::Rescue, -1});
            continue;
        }
        if (!game.CurrentCard()) {
            break;
        }
        const auto& rows = game.Rows();
        const int count = static_cast<int>(rows.size());
        auto open = [&](int i) {
            return static_cast<int>(rows[static_cast<std::size_t>(i)].word.size()) < r.rowLength;
        };
        int chosen = -1;
        for (int i = 0; i < count && chosen < 0; ++i) {
            if (open(i) &&
                game.Judge(rows[static_cast<std::size_t>(i)].word + game.CurrentCard()->letter).Fits()) {
                chosen = i;
            }
        }
        if (chosen < 0) {
            bool cashed = false;
            for (int i = 0; i < count && !cashed; ++i) {
                if (game.RowHasValidWord(i) && game.CashRow(i)) {
                    log.actions.push_back({Kind::Cash, i});
                    cashed = true;
                }
            }
            if (cashed) {
                continue;
            }
            for (int i = 0; i < count && chosen < 0; ++i) {
                if (open(i)) {
                    chosen = i;
                }
            }
        }
        if (chosen < 0 || !game.Place(chosen)) {
            error = "no card can be played";
            return false;
        }
        log.actions.push_back({Kind::Place, chosen});
    }
    score = game.Score();
    if (game.State() != rules::SessionState::Won) {
        error = "the game did not end in a win";
        return false;
    }
    return true;
}

// The same under the rules the backend builds from the record, on the culture's words.
inline bool PlayGreedyGame(const TournamentRecord& t, const std::string& player, int tryNumber,
                           rules::MoveLog& log, int& score, std::string& error,
                           const std::string& culture = "en-GB") {
    rules::LevelRules r = TournamentRules(t);
    auto lists = TournamentWords(culture, r.rowLength);
    if (!lists) {
        error = "no words for " + culture;
        return false;
    }
    return PlayGreedyGame(r, *lists, t.id, player, tryNumber, log, score, error);
}

}  // namespace quillrun::server
