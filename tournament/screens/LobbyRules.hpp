#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Rank.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

// The five countdown texts of the device language ("{0}d", "{0}h", "{0}m", "{0}s" and
// "Ends in {0}").
struct CountdownTexts {
    std::string days;
    std::string hours;
    std::string minutes;
    std::string seconds;
    std::string format;
    // The texts of the device language, read through the translations.
    static CountdownTexts Localized();
};

// Replaces "{0}", "{1}", ... by the arguments; a text with other braces is left as it is.
std::string FillText(std::string_view text, std::initializer_list<std::string> arguments);

// The time left shown as the format filled with days, hours (0-23), minutes and seconds
// (0-59), in this order; a negative time shows as zero.
std::string FormatCountdown(std::int64_t secondsLeft, const CountdownTexts& texts);

// Whether the end of a tournament (Unix seconds) has passed.
bool HasEnded(std::int64_t endDate, std::int64_t now);

// The lines of a card's ranking: highest score first (stable), and the player's own line
// shown below them when the player is ranked 10th or lower.
struct RankingView {
    std::vector<Rank> lines;
    std::optional<Rank> own;
};
RankingView BuildRanking(std::vector<Rank> ranking, std::string_view playerName);

// The four layouts of a card.
enum class CardState { Open, ClosedRewarded, ClosedRanked, ClosedUnranked };
CardState StateOf(const Tournament& tournament, std::string_view playerName);

// Which entry pays: a free try while one is left, else coins; without an account the
// player goes to the account screen first, without paying.
enum class EntryRoute { FreeTry, Coins, CreateUser, Store };
EntryRoute RouteEntry(int tryLeft, bool canPay, bool hasName, bool ignoreCreateUser);

}  // namespace quillrun
