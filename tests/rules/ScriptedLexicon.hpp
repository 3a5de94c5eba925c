/*
 * Answers word questions from a short list and deals letters from a script, front to back. The
 * queries are const, yet dealing uses the script up, so the order in which the session asks
 * decides where a letter lands: with "CDATSB" and two rows, C and D start the rows and A is the
 * first card.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "rules/Lexicon.hpp"

namespace quillrun::rules::testing {

// A small word list whose dealt letters come from a script, so each case knows its board.
class ScriptedLexicon final : public Lexicon {
public:
    ScriptedLexicon(std::vector<std::string> words, std::string script)
        : words_(words.begin(), words.end()), script_(script.begin(), script.end()) {}

    bool IsValidWord(std::string_view word) const override {
        return word.size() > 2 && words_.count(std::string(word));
    }
    bool HasPossibleWords(std::string_view partial) const override { return CountPossibleWords(partial) > 0; }
    // Counts strictly longer words: CAT has the continuation CATS, while CATS has none.
    size_t CountPossibleWords(std::string_view partial) const override {
        return static_cast<size_t>(std::count_if(words_.begin(), words_.end(), [&](const std::string& w) {
            return w.size() > partial.size() && w.compare(0, partial.size(), partial) == 0;
        }));
    }
    std::vector<char> PossibleLetters(std::span<const std::string> rows) const override {
        std::vector<char> letters;
        for (const auto& row : rows) {
            for (const auto& w : words_) {
                if (w.size() > row.size() && w.compare(0, row.size(), row) == 0 &&
                    std::find(letters.begin(), letters.end(), w[row.size()]) == letters.end())
                    letters.push_back(w[row.size()]);
            }
        }
        return letters;
    }
    // Ignores the rows, so a script can deal a letter that fits nowhere; a used-up script gives E.
    std::optional<char> SuggestLetter(std::span<const std::string>, SessionRandom&) const override {
        if (script_.empty())
            return 'E';
        const char c = script_.front();
        script_.pop_front();
        return c;
    }
    // For CA, CATS displaces CAT as the longest and its third letter, T, is returned. Ties are
    // drawn from the session's random source, not from the script.
    std::optional<char> MysteryLetter(std::string_view row, SessionRandom& random) const override {
        size_t longest = 0;
        std::vector<std::string> best;
        for (const auto& w : words_) {
            if (w.size() <= row.size() || w.compare(0, row.size(), row) != 0)
                continue;
            if (w.size() > longest)
                best.clear(), longest = w.size();
            if (w.size() == longest)
                best.push_back(w);
        }
        if (best.empty())
            return std::nullopt;
        return best[random.Index(best.size())][row.size()];
    }

private:
    std::set<std::string> words_;
    mutable std::deque<char> script_;
};

}  // namespace quillrun::rules::testing
