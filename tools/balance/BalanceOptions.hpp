#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.hpp"

namespace quillrun::balance {

// quillrun-balance --levels A-B --seeds N --culture C [--strategy greedy|careful] [--jobs J] --out DIR
struct BalanceOptions {
    int firstLevel = 0;
    int lastLevel = 0;
    int seeds = 0;
    std::string culture;
    // Both strategies unless one is named.
    std::vector<std::string> strategies{"greedy", "careful"};
    // 0: one per core.
    int jobs = 0;
    std::string out;
    // Every game plays its whole deck, whatever the score: the score columns then show what
    // a level can give, and a game counts as won when it reached the catalogue's target.
    bool noTarget = false;
    bool help = false;

    static engine::Result<BalanceOptions> Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace quillrun::balance
