/*
 * Turns the command line into a BalanceOptions value, or into a failure carrying the message for
 * the first bad argument. Parse walks the arguments once, letting each option take its own value,
 * and checks for required options after the loop, so their order on the command line is free.
 * Defaults stand for whatever was not given.
 */
#include "tools/balance/BalanceOptions.hpp"

#include <charconv>

namespace quillrun::balance {

namespace {

// The whole text must be a non-negative decimal number that fits an int: "12" passes, while "",
// "12x", "-3", "+3" and an overflowing number fail. `out` is written only on success.
bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0)
        return false;
    out = value;
    return true;
}

}  // namespace

std::string BalanceOptions::Usage() {
    return "usage: quillrun-balance --levels A-B --seeds N --culture C [--strategy greedy|careful]\n"
           "                        [--jobs J] --out DIR\n"
           "  plays every level of the catalogue range A-B (indices) N times per strategy with the\n"
           "  rules alone and writes DIR/balance.csv and DIR/balance.png\n"
           "  --strategy  only this player (default: both, greedy and careful)\n"
           "  --jobs      worker threads (default: one per core)\n"
           "  --no-target every game plays its whole deck; a game counts as won when it reached\n"
           "              the level's target (what a level can give, for setting targets)\n"
           "  DIR/games.csv holds every game: level, strategy, seed, score, target, won, cards left,\n"
           "  failure, moves\n";
}

engine::Result<BalanceOptions> BalanceOptions::Parse(const std::vector<std::string>& arguments) {
    using R = engine::Result<BalanceOptions>;
    BalanceOptions options;
    bool levels = false, seeds = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Taking a value advances i, so the loop does not read it again as an option. A following
        // argument that starts with "--" counts as a missing value: "--out --jobs 4" fails on
        // --out. A single dash is let through, and ParseInt then refuses "-5".
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
                return nullptr;
            return &arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--levels") {
            const std::string* text = value();
            // The first dash splits the text: "0-109" gives "0" and "109", and "5-5" is a single
            // level. "-5-9" and "5-" leave one side empty and are refused.
            const auto dash = text ? text->find('-') : std::string::npos;
            if (!text || dash == std::string::npos ||
                !ParseInt(std::string_view(*text).substr(0, dash), options.firstLevel) ||
                !ParseInt(std::string_view(*text).substr(dash + 1), options.lastLevel) ||
                options.firstLevel > options.lastLevel)
                return R::Fail("--levels needs a range of catalogue indices such as 0-109");
            levels = true;
        } else if (argument == "--seeds") {
            const std::string* text = value();
            if (!text || !ParseInt(*text, options.seeds) || options.seeds < 1)
                return R::Fail("--seeds needs a number of games per level, at least 1");
            seeds = true;
        } else if (argument == "--culture") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--culture needs a culture name such as en-GB");
            options.culture = *text;
        } else if (argument == "--strategy") {
            const std::string* text = value();
            if (!text || (*text != "greedy" && *text != "careful"))
                return R::Fail("--strategy is greedy or careful");
            // The named strategy replaces both defaults. If the option is repeated, the last one
            // stands.
            options.strategies = {*text};
        } else if (argument == "--jobs") {
            const std::string* text = value();
            if (!text || !ParseInt(*text, options.jobs) || options.jobs < 1)
                return R::Fail("--jobs needs a number of threads, at least 1");
        } else if (argument == "--no-target") {
            options.noTarget = true;
        } else if (argument == "--out") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--out needs a directory");
            options.out = *text;
        } else {
            return R::Fail("unknown option " + argument);
        }
    }
    // Help lifts the need for the required options, but it is honoured after the loop, so a bad
    // argument beside it still fails.
    if (options.help)
        return options;
    // A flag is needed because the range 0-0 is valid and equals the defaults, so the values
    // cannot tell whether it was given.
    if (!levels)
        return R::Fail("--levels is required");
    if (!seeds)
        return R::Fail("--seeds is required");
    if (options.culture.empty())
        return R::Fail("--culture is required");
    if (options.out.empty())
        return R::Fail("--out is required");
    return options;
}

}  // namespace quillrun::balance
