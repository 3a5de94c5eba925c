/*
 * Holds the lobby's decisions apart from its objects: placeholder filling, the countdown, the
 * ranking order, the layout of a card and the way an entry is paid. Apart from Localized, which
 * reads the translations, the functions work on their arguments alone and keep no state.
 * FormatCountdown builds on FillText, and its caller supplies the texts.
 */
#include "tournament/screens/LobbyRules.hpp"

#include <algorithm>

#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

// The values fill the members in their declared order, so both orders must change together.
CountdownTexts CountdownTexts::Localized() {
    return {LocalizationManager::GetString("tournament.countdown.days"),
            LocalizationManager::GetString("tournament.countdown.hours"),
            LocalizationManager::GetString("tournament.countdown.minutes"),
            LocalizationManager::GetString("tournament.countdown.seconds"),
            LocalizationManager::GetString("tournament.countdown.format")};
}

// Works in a single pass over the text, so braces inside an argument are not expanded again.
// "{0}d" with "3" becomes "3d"; "{1}" with one argument stays as written.
std::string FillText(std::string_view text, std::initializer_list<std::string> arguments) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                auto digits = text.substr(i + 1, close - i - 1);
                bool number =
                    std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
                // At most two digits keeps stoul far from overflow; "{100}" is copied as plain
                // text.
                if (number && digits.size() < 3) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < arguments.size()) {
                        out += *(arguments.begin() + index);
                        // Lands on the closing brace; the loop's own increment steps past it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += text[i];
    }
    return out;
}

// 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds. The four parts are joined without a
// separator, so any spacing has to come from the texts.
std::string FormatCountdown(std::int64_t secondsLeft, const CountdownTexts& texts) {
    std::int64_t left = std::max<std::int64_t>(0, secondsLeft);
    const auto days = left / 86400;
    const auto hours = left / 3600 % 24;
    const auto minutes = left / 60 % 60;
    const auto seconds = left % 60;
    std::string parts = FillText(texts.days, {std::to_string(days)}) +
                        FillText(texts.hours, {std::to_string(hours)}) +
                        FillText(texts.minutes, {std::to_string(minutes)}) +
                        FillText(texts.seconds, {std::to_string(seconds)});
    return FillText(texts.format, {parts});
}

bool HasEnded(std::int64_t endDate, std::int64_t now) {
    // The end second itself still counts as running.
    return endDate < now;
}

RankingView BuildRanking(std::vector<Rank> ranking, std::string_view playerName) {
    // Works on its own copy. Only the order follows S; the rank R of a line is kept as delivered.
    std::stable_sort(ranking.begin(), ranking.end(), [](const Rank& a, const Rank& b) { return a.S > b.S; });
    RankingView view;
    view.lines = std::move(ranking);
    if (!playerName.empty()) {
        for (const auto& line : view.lines) {
            if (line.U == playerName) {
                // Rank 9 gives no own line, rank 10 does.
                if (line.R > 9)
                    view.own = line;
                break;
            }
        }
    }
    return view;
}

CardState StateOf(const Tournament& tournament, std::string_view playerName) {
    if (tournament.Closed != 1)
        return CardState::Open;
    // The reward is tested before the ranking, so a ranked player with a reward gets the reward
    // layout.
    if (tournament.Reward)
        return CardState::ClosedRewarded;
    if (tournament.Ranking && !tournament.Ranking->empty() && !playerName.empty() &&
        tournament.Rank(playerName))
        return CardState::ClosedRanked;
    return CardState::ClosedUnranked;
}

EntryRoute RouteEntry(int tryLeft, bool canPay, bool hasName, bool ignoreCreateUser) {
    // Comes before the account check: a player without tries or coins goes to the store even
    // without a name.
    if (tryLeft == 0 && !canPay)
        return EntryRoute::Store;
    if (!ignoreCreateUser && !hasName)
        return EntryRoute::CreateUser;
    return tryLeft > 0 ? EntryRoute::FreeTry : EntryRoute::Coins;
}

}  // namespace quillrun
