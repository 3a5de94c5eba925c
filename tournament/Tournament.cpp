/*
 * Reads tournaments, rankings and rewards from JSON, and keeps the player's tries and two lists of
 * tournament ids in PrefsStore. Both ways of reading a list pass each tournament through Problem,
 * so one whose numbers cannot make a game is kept out before Board hands them to the rules. Tries
 * are stored under keys ending in the tournament id, and TryNumber is worked out from them and
 * Free_try_count. The id lists are comma-separated text, changed by splitting, editing and joining
 * it again.
 */
#include "tournament/Tournament.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "platform/clock/SystemClock.hpp"
#include "player/PlayerData.hpp"
#include "rules/WordValues.hpp"

namespace quillrun {

namespace {

// Cuts at each comma and keeps empty parts: "7,12" gives "7" and "12", "7," gives "7" and an empty
// part. Empty text gives one empty part, not none, so callers must treat an empty list apart.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto comma = text.find(',', start);
        // With no comma left the count is huge, and substr cuts it at the end of the text, so the
        // last part needs no case of its own.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

// The inverse of Split; no parts give empty text, which is how an empty list is stored.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += parts[i];
    }
    return text;
}

// Appends the id unless it is there already, so each id is added once and the stored order is that
// of adding.
void AddToList(std::string_view key, int id) {
    std::string stored = engine::PrefsStore::GetString(key);
    std::string idText = std::to_string(id);
    // Splitting empty text would give one empty part, and adding 7 to it would store ",7".
    if (stored.empty()) {
        engine::PrefsStore::SetString(key, idText);
        return;
    }
    auto parts = Split(stored);
    for (const auto& part : parts) {
        if (part == idText) {
            return;
        }
    }
    parts.push_back(idText);
    engine::PrefsStore::SetString(key, Join(parts));
}

// Logs a failed read under the name given in what and hands the result on as it is, so callers
// need not log the failure again.
template <typename T>
engine::Result<T> ReadDocument(std::string_view text, std::string_view what) {
    auto result = engine::JsonBinder::Read<T>(text, engine::JsonNames::IgnoreCase);
    if (!result.Ok()) {
        engine::Log::Errorf("Tournament: {}: {}", what, result.Error());
    }
    return result;
}

}  // namespace

// Returns the first problem found, in the order letters, lines, negative numbers, word values,
// total cards.
std::string Tournament::Problem(const Tournament& t) {
    // The board and deck of a tournament are built from these numbers: refuse one that
    // would make an unplayable or unbounded game.
    const int counts[] = {
        t.Card_count,          t.Special_mystery_count, t.Special_double_count,   t.Special_triple_count,
        t.Special_trash_count, t.Special_bomb_count,    t.Special_more_card_count};
    // Seven int counts can add up to more than an int holds, so the sum is kept in a wider type.
    long long total = 0;
    bool negative = t.Coin_cost < 0 || t.Free_try_count < 0;
    for (int count : counts) {
        negative = negative || count < 0;
        total += count;
    }
    if (t.Letter_count < LevelCatalogue::kMinLetterCount ||
        t.Letter_count > LevelCatalogue::kMaxLetterCount) {
        return fmt::format("Letter_count {} outside {}..{}", t.Letter_count, LevelCatalogue::kMinLetterCount,
                           LevelCatalogue::kMaxLetterCount);
    }
    if (t.Line_count < 1 || t.Line_count > LevelCatalogue::kMaxLineCount) {
        return fmt::format("Line_count {} outside 1..{}", t.Line_count, LevelCatalogue::kMaxLineCount);
    }
    // Tested before the total, since a negative count would lower the sum and hide too many cards
    // of another kind.
    if (negative)
        return "negative count or cost";
    // A table shorter than the built-in one is accepted; only a longer one is refused.
    if (t.Word_values && t.Word_values->size() > rules::kWordValues.size())
        return fmt::format("{} word values, more than {}", t.Word_values->size(), rules::kWordValues.size());
    if (total > LevelCatalogue::kMaxCardsPerLevel) {
        return fmt::format("{} cards, more than {}", total, LevelCatalogue::kMaxCardsPerLevel);
    }
    return {};
}

// One bad element costs only itself here, whereas ParseList refuses the whole list for it. The
// result may therefore be an empty list and still be a success.
engine::Result<std::vector<Tournament>> Tournament::ReadList(std::string_view text) {
    using R = engine::Result<std::vector<Tournament>>;
    std::string error;
    auto document = engine::JsonBinder::Parse(text, error);
    // Parse can return no document and leave the error empty; the text set here makes the test
    // below catch that case too, before the document is dereferenced.
    if (!document && error.empty())
        error = "not JSON";
    if (document && !document->is_array())
        error = "document: expected an array";
    if (!error.empty()) {
        engine::Log::Warningf("Tournament: downloaded tournament list unreadable: {}", error);
        return R::Fail(error);
    }
    std::vector<Tournament> list;
    const auto& elements = *document;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto read = engine::JsonBinder::FromJson<Tournament>(elements[i], engine::JsonNames::IgnoreCase,
                                                             engine::JsonNumbers::Lenient);
        // A read failure and an unplayable tournament end up in the same text, so both are skipped
        // by the one test below.
        std::string problem = read ? Problem(read.Value()) : read.Error();
        if (!problem.empty()) {
            engine::Log::Warningf("Tournament: downloaded tournament list: [{}] skipped: {}", i, problem);
            continue;
        }
        list.push_back(std::move(read).Value());
    }
    return list;
}

// Asks for lenient numbers, which ParseRanking does not, and logs a failure as a warning rather
// than an error.
engine::Result<std::vector<quillrun::Rank>> Tournament::ReadRanking(std::string_view text) {
    auto result = engine::JsonBinder::Read<std::vector<quillrun::Rank>>(text, engine::JsonNames::IgnoreCase,
                                                                        engine::JsonNumbers::Lenient);
    if (!result)
        engine::Log::Warningf("Tournament: downloaded ranking unreadable: {}", result.Error());
    return result;
}

// Word_values is passed on even when absent, which leaves the choice of the built-in table to the
// rules.
rules::TournamentBoard Tournament::Board() const {
    rules::TournamentBoard b;
    b.lineCount = Line_count;
    b.letterCount = Letter_count;
    b.cardCount = Card_count;
    b.moreCards = Special_more_card_count;
    b.bomb = Special_bomb_count;
    b.doubleCount = Special_double_count;
    b.triple = Special_triple_count;
    b.mystery = Special_mystery_count;
    b.trash = Special_trash_count;
    b.wordValues = Word_values;
    return b;
}

int Tournament::SpecialCardCount() const {
    return Special_mystery_count + Special_double_count + Special_triple_count + Special_trash_count +
           Special_bomb_count + Special_more_card_count;
}

// The current time is cut to whole seconds before the subtraction, so a part of a second still to
// run counts as a full one.
std::int64_t Tournament::TimeLeft() const {
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(platform::SystemClock::Now().time_since_epoch());
    return End_date - now.count();
}

// The theme is kept in a mutable member, so changing either colour after the first call has no
// effect on it.
const gamelevel::Theme& Tournament::Theme() const {
    if (!theme_) {
        theme_.emplace(Background_color, Game_color);
    }
    return *theme_;
}

// HasKey tells a stored 0, no free tries left, from nothing stored yet. Until something is stored,
// the result follows the Free_try_count of the document.
int Tournament::FreeTry() const {
    auto key = fmt::format("{}{}", kTryKeyPrefix, Tournament_id);
    if (engine::PrefsStore::HasKey(key)) {
        return engine::PrefsStore::GetInt(key, Free_try_count);
    }
    return Free_try_count;
}

void Tournament::SetFreeTry(int value) {
    engine::PrefsStore::SetInt(fmt::format("{}{}", kTryKeyPrefix, Tournament_id), value);
}

int Tournament::PaidTries() const {
    return engine::PrefsStore::GetInt(fmt::format("{}{}", kPaidKeyPrefix, Tournament_id), 0);
}

void Tournament::AddPaidTry() {
    engine::PrefsStore::SetInt(fmt::format("{}{}", kPaidKeyPrefix, Tournament_id), PaidTries() + 1);
}

// Free tries used plus paid ones: with 4 free tries and 3 left it gives 1, and with none left and
// 2 paid it gives 6. The try must be taken off before the call, as 4 left of 4 gives 0. The lower
// bound matters when the stored count is above Free_try_count.
int Tournament::TryNumber() const {
    return std::max(0, Free_try_count - FreeTry()) + PaidTries();
}

// The pointer leads into Ranking, so it must not be kept across a change of that list, such as the
// line CalculateNewRank may add.
const quillrun::Rank* Tournament::Rank(std::string_view username) const {
    if (!Ranking) {
        return nullptr;
    }
    for (const auto& line : *Ranking) {
        if (line.U == username) {
            return &line;
        }
    }
    return nullptr;
}

// Changes Ranking in place and returns a reference into it, valid until the list next changes. The
// order of the lines and the ranks of the other players stay as they were.
const quillrun::Rank& Tournament::CalculateNewRank(int score) {
    const std::string playerName = PlayerData::PlayerName();
    if (!Ranking) {
        Ranking.emplace();
    }
    quillrun::Rank* line = nullptr;
    for (auto& candidate : *Ranking) {
        if (candidate.U == playerName) {
            line = &candidate;
            break;
        }
    }
    if (line == nullptr) {
        quillrun::Rank added;
        added.U = playerName;
        added.S = score;
        added.A = PlayerData::AvatarID();
        Ranking->push_back(added);
        // Taken after push_back, which may move the lines to new memory.
        line = &Ranking->back();
    }
    if (line->S < score) {
        line->S = score;
    }
    // Equal scores share a rank: a new line of 700 beside others of 900, 700 and 500 has one line
    // above it and gets rank 2.
    int above = 0;
    for (const auto& other : *Ranking) {
        if (other.S > score) {
            ++above;
        }
    }
    line->R = 1 + above;
    return *line;
}

std::string Tournament::ListStringIdTournamentToSend() {
    return engine::PrefsStore::GetString(kIdToSendKey);
}
void Tournament::SetListStringIdTournamentToSend(std::string_view text) {
    engine::PrefsStore::SetString(kIdToSendKey, text);
}
std::string Tournament::ListStringIdTournamentWithScore() {
    return engine::PrefsStore::GetString(kIdWithScoreKey);
}
void Tournament::SetListStringIdTournamentWithScore(std::string_view text) {
    engine::PrefsStore::SetString(kIdWithScoreKey, text);
}

// No value means nothing is stored; a stored list in which no element can be read gives an empty
// vector instead.
std::optional<std::vector<int>> Tournament::ListIntIdTournamentToSend() {
    auto parts = Split(ListStringIdTournamentToSend());
    if (parts.size() == 1 && parts[0].empty()) {
        return std::nullopt;
    }
    std::vector<int> ids;
    for (const auto& part : parts) {
        int id = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // from_chars stops at the first character that is no digit, so "12x" would pass as 12
        // without the test on end. A number too large for int comes back as an error and is
        // skipped as well.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            engine::Log::Errorf("Tournament: pending list element \"{}\" is not a decimal id; skipped", part);
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

void Tournament::AddIDinListToSend(int id) {
    AddToList(kIdToSendKey, id);
}
void Tournament::AddIDinListWithScore(int id) {
    AddToList(kIdWithScoreKey, id);
}

// Erasing the first match is enough because AddToList stores no id twice. Taking 12 out of
// "7,12,30" leaves "7,30"; taking out the last id stores empty text, and HasIDToSend turns false.
void Tournament::RemoveIDinListToSend(int id) {
    std::string stored = ListStringIdTournamentToSend();
    if (stored.empty()) {
        return;
    }
    auto parts = Split(stored);
    std::string idText = std::to_string(id);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (*it == idText) {
            parts.erase(it);
            break;
        }
    }
    SetListStringIdTournamentToSend(Join(parts));
}

// All or nothing: the first tournament with a problem fails the whole list, and the message names
// its position and id. ReadDocument has already logged a failed read, so that one is returned
// without another log.
engine::Result<std::vector<Tournament>> Tournament::ParseList(std::string_view text) {
    auto result = ReadDocument<std::vector<Tournament>>(text, "tournament list");
    if (!result.Ok()) {
        return result;
    }
    const auto& list = result.Value();
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string problem = Problem(list[i]);
        if (!problem.empty()) {
            auto message = fmt::format("[{}] (tournament {}): {}", i, list[i].Tournament_id, problem);
            engine::Log::Errorf("Tournament: tournament list: {}", message);
            return engine::Result<std::vector<Tournament>>::Fail(message);
        }
    }
    return result;
}

engine::Result<std::vector<quillrun::Rank>> Tournament::ParseRanking(std::string_view text) {
    return ReadDocument<std::vector<quillrun::Rank>>(text, "ranking");
}

// Only the reading is checked; a tournament inside the reward does not go through Problem.
engine::Result<quillrun::Reward> Tournament::ParseReward(std::string_view text) {
    return ReadDocument<quillrun::Reward>(text, "reward");
}

}  // namespace quillrun
