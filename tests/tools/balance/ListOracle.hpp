/*
 * Gives strategy tests a dictionary built from a fixed word list, with all answers drawn from one
 * sorted set. Duplicates in the list count once.
 */
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/balance/WordOracle.hpp"

namespace quillrun::balance::testing {

// A word list of the test's own, answered as the level's dictionary would.
class ListOracle final : public WordOracle {
public:
    explicit ListOracle(std::vector<std::string> words) : words_(words.begin(), words.end()) {}
    bool IsValidWord(std::string_view word) const override { return words_.count(std::string(word)) > 0; }
    // Built on the count, so the two answers cannot disagree.
    bool HasPossibleWords(std::string_view partial) const override { return CountPossibleWords(partial) > 0; }
    size_t CountPossibleWords(std::string_view partial) const override {
        return static_cast<size_t>(std::count_if(words_.begin(), words_.end(), [&](const std::string& w) {
            // Only longer words count: with CAT and CATS in the list, CAT gives 1.
            return w.size() > partial.size() && w.starts_with(partial);
        }));
    }

private:
    std::set<std::string> words_;
};

}  // namespace quillrun::balance::testing
