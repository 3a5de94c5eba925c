#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Name.hpp"
#include "catalogue/Rank.hpp"
#include "catalogue/Theme.hpp"
#include "engine/core/Result.hpp"
#include "rules/TournamentRules.hpp"
#include "tournament/Reward.hpp"

namespace quillrun {

// One tournament of the tournament list: a time-limited game with its own deck and
// board, an entry cost, free tries and a ranking. Absent members keep the values below.
struct Tournament {
    std::optional<quillrun::Name> Name;
    int Tournament_id = 10;
    std::int64_t Start_date = 1623405788;
    // Unix seconds; orders the list and gives TimeLeft.
    std::int64_t End_date = 1624010588;
    // 0 open, 1 finished; other values leave the tournament out of the list.
    int Closed = 0;
    std::string Background_color = "#01edd8";
    std::string Game_color = "#fc6000";
    int Coin_cost = 50;
    int Free_try_count = 4;
    int Card_count = 30;
    int Letter_count = 10;
    int Line_count = 4;
    bool Allow_hint = true;
    int Special_mystery_count = 2;
    int Special_double_count = 2;
    int Special_triple_count = 2;
    // Also the number of free trash-joker uses in the game.
    int Special_trash_count = 0;
    int Special_bomb_count = 0;
    int Special_more_card_count = 2;
    // The tournament's own points of a word by its length (index = length - 1); absent, the
    // rules' built-in table. Never the remote setting: the backend verifies with these.
    std::optional<std::vector<int>> Word_values;
    // Set by the tournament fetch; normally absent from the documents.
    std::optional<quillrun::Reward> Reward;
    std::optional<std::vector<quillrun::Rank>> Ranking;

    static void JsonFields(auto& self, auto& field) {
        field("Name", self.Name);
        field("Tournament_id", self.Tournament_id);
        field("Start_date", self.Start_date);
        field("End_date", self.End_date);
        field("Closed", self.Closed);
        field("Background_color", self.Background_color);
        field("Game_color", self.Game_color);
        field("Coin_cost", self.Coin_cost);
        field("Free_try_count", self.Free_try_count);
        field("Card_count", self.Card_count);
        field("Letter_count", self.Letter_count);
        field("Line_count", self.Line_count);
        field("Allow_hint", self.Allow_hint);
        field("Special_mystery_count", self.Special_mystery_count);
        field("Special_double_count", self.Special_double_count);
        field("Special_triple_count", self.Special_triple_count);
        field("Special_trash_count", self.Special_trash_count);
        field("Special_bomb_count", self.Special_bomb_count);
        field("Special_more_card_count", self.Special_more_card_count);
        field("Word_values", self.Word_values);
        field("Reward", self.Reward);
        field("Ranking", self.Ranking);
    }

    // Prefix of the stored free tries; the tournament id follows in decimal.
    static constexpr std::string_view kTryKeyPrefix = "TOURNAMENT_TRY_";
    // Prefix of the stored count of tries paid with coins.
    static constexpr std::string_view kPaidKeyPrefix = "TOURNAMENT_PAID_";
    static constexpr std::string_view kIdToSendKey = "TOURNAMENT_IDTOSEND";
    static constexpr std::string_view kIdWithScoreKey = "TOURNAMENT_IDWITHSCORE";

    // The numbers its game is played under (rules::TournamentRules builds the rules).
    rules::TournamentBoard Board() const;
    int SpecialCardCount() const;
    int TotalCards() const { return SpecialCardCount() + Card_count; }
    // End_date minus now, in seconds; negative once the end has passed.
    std::int64_t TimeLeft() const;
    int PriceFirst() const { return 10 * Coin_cost; }
    int PriceSecond() const { return 8 * Coin_cost; }
    int PriceThird() const { return 5 * Coin_cost; }
    int Price10() const { return 4 * Coin_cost; }
    int Price25() const { return 3 * Coin_cost; }
    int Price50() const { return 2 * Coin_cost; }
    // Made from the two colours at the first read and returned unchanged afterwards.
    const gamelevel::Theme& Theme() const;

    // Free tries left: the stored count once it has changed, Free_try_count before.
    int FreeTry() const;
    void SetFreeTry(int value);
    // Tries paid with coins so far, stored once the first is paid.
    int PaidTries() const;
    void AddPaidTry();
    // The number of the try being played (1 for the first): each try, free or paid, has a deal
    // of its own, which the backend rebuilds from it.
    int TryNumber() const;

    // The first ranking line of this player name (case-sensitive), or null.
    const quillrun::Rank* Rank(std::string_view username) const;
    // The player's line after a game with this score: added to Ranking when absent,
    // keeping the best score, ranked 1 + the lines with a strictly greater score.
    const quillrun::Rank& CalculateNewRank(int score);

    // Stored id lists: pending score posts, and tournaments with a posted score.
    static std::string ListStringIdTournamentToSend();
    static void SetListStringIdTournamentToSend(std::string_view text);
    static std::string ListStringIdTournamentWithScore();
    static void SetListStringIdTournamentWithScore(std::string_view text);
    static bool HasIDToSend() { return !ListStringIdTournamentToSend().empty(); }
    static bool HasIDWithScore() { return !ListStringIdTournamentWithScore().empty(); }
    // The pending ids in stored order; none for an empty list. An element that is
    // not a decimal id is logged and skipped.
    static std::optional<std::vector<int>> ListIntIdTournamentToSend();
    static void AddIDinListToSend(int id);
    static void AddIDinListWithScore(int id);
    static void RemoveIDinListToSend(int id);

    // Documents: the tournament list and one tournament's ranking. Failures are logged.
    static engine::Result<std::vector<Tournament>> ParseList(std::string_view text);
    static engine::Result<std::vector<quillrun::Rank>> ParseRanking(std::string_view text);
    static engine::Result<quillrun::Reward> ParseReward(std::string_view text);
    // A downloaded list: fails (with a warning) only when the text is no array; an element
    // that cannot be read or played is skipped with a warning. Integers may be written
    // 50.0 or "50".
    static engine::Result<std::vector<Tournament>> ReadList(std::string_view text);
    static engine::Result<std::vector<quillrun::Rank>> ReadRanking(std::string_view text);
    // Why this tournament cannot be played, or empty.
    static std::string Problem(const Tournament& tournament);

private:
    mutable std::optional<gamelevel::Theme> theme_;
};

}  // namespace quillrun
