#include "server/ScoreVerifier.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "dictionary/CultureWords.hpp"
#include "dictionary/Words.hpp"
#include "rules/MoveLog.hpp"
#include "rules/Replay.hpp"
#include "rules/TournamentRules.hpp"
#include "rules/TournamentSeed.hpp"
#include "rules/WordValues.hpp"
#include "rules/WordsLexicon.hpp"

namespace quillrun::server {
namespace {

int Member(const TournamentRecord& t, std::string_view name, int fallback) {
    const auto* member = FindMember(t.record, name);
    return member && member->is_number_integer() ? member->get<int>() : fallback;
}

// Each supported culture's words, loaded by the first post that needs them and then shared by
// every replay on every thread without a lock: the lists never change once loaded. A culture
// that failed to load is tried again by a later post.
class WordsShelf {
public:
    static WordsShelf& Instance() {
        static WordsShelf shelf;
        return shelf;
    }

    // The culture's lists narrowed to a word length, or none when they cannot be loaded.
    std::optional<LevelWords> Level(std::string_view culture, int wordSize) {
        Slot* slot = SlotOf(culture);
        if (!slot)
            return std::nullopt;
        if (!slot->ready.load(std::memory_order_acquire)) {
            std::lock_guard lock(slot->loading);
            if (!slot->ready.load(std::memory_order_relaxed)) {
                auto loaded = CultureWords::Load(culture);
                if (!loaded || loaded->Culture() != culture)
                    return std::nullopt;
                slot->words = std::move(*loaded);
                for (int size = 0; size < static_cast<int>(slot->levels.size()); ++size)
                    slot->levels[static_cast<size_t>(size)] = slot->words.Narrow(size);
                slot->ready.store(true, std::memory_order_release);
            }
        }
        if (wordSize < 0 || wordSize >= static_cast<int>(slot->levels.size()))
            return slot->words.Narrow(wordSize);
        return slot->levels[static_cast<size_t>(wordSize)];
    }

private:
    // Written once under its lock before `ready`; read freely after.
    struct Slot {
        std::atomic<bool> ready{false};
        std::mutex loading;
        CultureWords words;
        // One narrowing per word length a tournament can have.
        std::array<LevelWords, 11> levels;
    };

    Slot* SlotOf(std::string_view culture) {
        const auto& names = Words::SupportedCultures;
        auto at = std::find(names.begin(), names.end(), culture);
        return at == names.end() ? nullptr : &slots_[static_cast<size_t>(at - names.begin())];
    }

    std::array<Slot, Words::SupportedCultures.size()> slots_;
};

// The record's own word values, published with it in the tournament documents: an array of at
// most ten integers. Anything else plays the built-in table.
std::optional<std::vector<int>> WordValuesOf(const TournamentRecord& t) {
    const auto* member = FindMember(t.record, "Word_values");
    if (!member || !member->is_array() || member->size() > rules::kWordValues.size())
        return std::nullopt;
    std::vector<int> values;
    for (const auto& v : *member) {
        if (!v.is_number_integer())
            return std::nullopt;
        values.push_back(v.get<int>());
    }
    return values;
}

}  // namespace

rules::LevelRules TournamentRules(const TournamentRecord& t) {
    rules::TournamentBoard b;
    b.lineCount = Member(t, "Line_count", b.lineCount);
    b.letterCount = Member(t, "Letter_count", b.letterCount);
    b.cardCount = Member(t, "Card_count", b.cardCount);
    b.moreCards = Member(t, "Special_more_card_count", b.moreCards);
    b.bomb = Member(t, "Special_bomb_count", b.bomb);
    b.doubleCount = Member(t, "Special_double_count", b.doubleCount);
    b.triple = Member(t, "Special_triple_count", b.triple);
    b.mystery = Member(t, "Special_mystery_count", b.mystery);
    b.trash = Member(t, "Special_trash_count", b.trash);
    b.wordValues = WordValuesOf(t);
    return rules::TournamentRules(b);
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
    const auto words = WordsShelf::Instance().Level(log->culture, expected.rowLength);
    if (!words) {
        return MovesVerdict::Unavailable;
    }
    // A log played on other words cannot be judged on these.
    if (words->Version() != log->dictionaryVersion) {
        return MovesVerdict::Mismatch;
    }
    const rules::WordsLexicon lexicon(*words);
    rules::ReplayResult result = rules::Replay(*log, lexicon);
    if (!result.ok || result.state != rules::SessionState::Won || result.score != check.score) {
        return MovesVerdict::Mismatch;
    }
    return MovesVerdict::Verified;
}

std::optional<LevelWords> TournamentWords(const std::string& culture, int wordSize) {
    return WordsShelf::Instance().Level(culture, wordSize);
}

void PreloadWords(const std::string& culture) {
    (void)WordsShelf::Instance().Level(culture, 0);
}

}  // namespace quillrun::server
