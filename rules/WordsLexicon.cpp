/*
 * Answers a session's dictionary questions by forwarding them to the static functions of Words,
 * adding logic of its own only for the mystery letter. Where chance is involved, the draw comes
 * from the session's generator, which keeps a seeded game repeatable.
 */
#include "rules/WordsLexicon.hpp"

#include <algorithm>

#include "dictionary/Words.hpp"

namespace quillrun::rules {

bool WordsLexicon::IsValidWord(std::string_view word) const {
    return Words::IsValidWord(word);
}

bool WordsLexicon::HasPossibleWords(std::string_view partialWord) const {
    return Words::HasPossibleWords(partialWord);
}

std::vector<char> WordsLexicon::PossibleLetters(std::span<const std::string> rowWords) const {
    return Words::GetPossibleLetters(rowWords);
}

std::optional<char> WordsLexicon::SuggestLetter(std::span<const std::string> rowWords,
                                                SessionRandom& random) const {
    // Words receives the draw as a callback, so its choice advances the session's generator and no
    // other.
    return Words::GetLetterSuggestion(rowWords, [&random](size_t count) { return random.Index(count); });
}

std::optional<char> WordsLexicon::MysteryLetter(std::string_view rowWord, SessionRandom& random) const {
    // For the row CA and the words CAR, CARD and CART, the longest size is 4, CARD and CART
    // remain, and whichever is drawn gives the letter at index 2, an R.
    const auto possible = Words::GetPossibleWords(rowWord);
    size_t longest = 0;
    for (const auto& w : possible)
        longest = std::max(longest, std::string_view(w).size());
    std::vector<std::string_view> best;
    for (const auto& w : possible) {
        if (std::string_view(w).size() == longest)
            best.emplace_back(w);
    }
    // Covers both no words at all and words no longer than the row, where the index below would
    // lie past the end. No draw is spent in either case.
    if (best.empty() || longest <= rowWord.size())
        return std::nullopt;
    return best[random.Index(best.size())][rowWord.size()];
}

size_t WordsLexicon::CountPossibleWords(std::string_view partialWord) const {
    // Builds the whole list of words just to take its size, so the cost grows with the number of
    // matches.
    return Words::GetPossibleWords(partialWord).size();
}

}  // namespace quillrun::rules
