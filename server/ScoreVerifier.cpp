#include "server/ScoreVerifier.hpp"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "dictionary/Words.hpp"
#include "rules/MoveLog.hpp"
#include "rules/Replay.hpp"
#include "rules/TournamentSeed.hpp"
#include "rules/WordsLexicon.hpp"

namespace quillrun::server {
namespace {

// Points of a word by its length (index = length - 1): the game's built-in configuration.
const std::vector<int> kWordRewards = {0, 0, 250, 500, 1000, 2000, 3000, 4000, 5000, 10000};

int Member(const TournamentRecord& t, std::string_view name, int fallback) {
    const auto* member = FindMember(t.record, name);
    return member && member->is_number_integer() ? member->get<int>() : fallback;
}

// The dictionary is one process-wide set of lists, immutable between loads: replays read it
// together, a load of another culture or word length waits for them and they for it.
std::shared_mutex& WordsMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

bool Loaded(const std::string& culture, int wordSize) {
    return Words::LoadedCulture() == culture && Words::LoadedWordSize() == wordSize;
}

}  // namespace

rules::LevelRules TournamentRules(const TournamentRecord& t) {
    rules::LevelRules r;
    r.rowCount = Member(t, "Line_count", 4);
    r.rowLength = Member(t, "Letter_count", 10);
    r.deck.regular = Member(t, "Card_count", 30);
    r.deck.moreCards = Member(t, "Special_more_card_count", 2);
    r.deck.bomb = Member(t, "Special_bomb_count", 0);
    r.deck.doubleCount = Member(t, "Special_double_count", 2);
    r.deck.triple = Member(t, "Special_triple_count", 2);
    r.deck.mystery = Member(t, "Special_mystery_count", 2);
    r.deck.trash = Member(t, "Special_trash_count", 0);
    r.mode = GameMode::TOURNAMENT;
    r.target = 0;
    r.slotRewards = kWordRewards;
    r.freeTrashes = r.deck.trash;
    return r;
}

MovesVerdict ReplayMoves(const MovesCheck& check) {
    std::string text;
    if (check.moves.is_string()) {
        text = check.moves.get<std::string>();
    } else if (check.moves.is_object()) {
        text = check.moves.dump();
    } else {
        return MovesVerdict::Malformed;
    }
    std::string error;
    auto log = rules::MoveLog::FromJson(text, error);
    if (!log) {
        return MovesVerdict::Malformed;
    }
    const std::string tournamentId = std::to_string(check.tournament.id);
    if (log->mode != GameMode::TOURNAMENT || log->tournamentId != tournamentId) {
        return MovesVerdict::Mismatch;
    }
    rules::LevelRules expected = TournamentRules(check.tournament);
    if (!(log->rules == expected)) {
        return MovesVerdict::Mismatch;
    }
    // The deal must be the player's own: one of the seeds of their tries, the free ones and then
    // those paid with coins, each with its own deal.
    const int tries = std::max(0, Member(check.tournament, "Free_try_count", 4)) + kPaidTriesAccepted;
    bool ownDeal = false;
    for (int k = 0; k <= tries && !ownDeal; ++k) {
        ownDeal = rules::TournamentSeed(check.userUuid, tournamentId, k) == log->seed;
    }
    if (!ownDeal) {
        return MovesVerdict::Mismatch;
    }
    if (std::find(Words::SupportedCultures.begin(), Words::SupportedCultures.end(), log->culture) ==
        Words::SupportedCultures.end()) {
        return MovesVerdict::Mismatch;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            std::shared_lock read(WordsMutex());
            if (Loaded(log->culture, expected.rowLength)) {
                // A log played on other words cannot be judged on these.
                if (Words::Version() != log->dictionaryVersion) {
                    return MovesVerdict::Mismatch;
                }
                rules::WordsLexicon words;
                rules::ReplayResult result = rules::Replay(*log, words);
                if (!result.ok || result.state != rules::SessionState::Won || result.score != check.score) {
                    return MovesVerdict::Mismatch;
                }
                return MovesVerdict::Verified;
            }
        }
        std::unique_lock write(WordsMutex());
        if (Words::LoadedCulture() != log->culture) {
            if (!Words::Init(log->culture) || Words::LoadedCulture() != log->culture) {
                return MovesVerdict::Unavailable;
            }
        }
        if (Words::LoadedWordSize() != expected.rowLength) {
            Words::LoadWords(expected.rowLength);
        }
    }
    // Other posts keep asking for other words: nothing is known about this one.
    return MovesVerdict::Unavailable;
}

void PreloadWords(const std::string& culture) {
    std::unique_lock write(WordsMutex());
    Words::Init(culture);
}

}  // namespace quillrun::server
