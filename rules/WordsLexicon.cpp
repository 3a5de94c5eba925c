/*
 * Answers a game's dictionary questions from the word lists it holds or, without any, from the
 * static Words at each call. Letter draws go through the session's generator, so a seed repeats a
 * game only with the same words and the same order of calls.
 */
#include "rules/WordsLexicon.hpp"

#include "dictionary/Words.hpp"

namespace quillrun::rules {

bool WordsLexicon::IsValidWord(std::string_view word) const {
    return words_ ? words_->IsValidWord(word) : quillrun::Words::IsValidWord(word);
}

bool WordsLexicon::HasPossibleWords(std::string_view partialWord) const {
    return words_ ? words_->HasPossibleWords(partialWord) : quillrun::Words::HasPossibleWords(partialWord);
}

std::vector<char> WordsLexicon::PossibleLetters(std::span<const std::string> rowWords) const {
    return words_ ? words_->GetPossibleLetters(rowWords) : quillrun::Words::GetPossibleLetters(rowWords);
}

std::optional<char> WordsLexicon::SuggestLetter(std::span<const std::string> rowWords,
                                                SessionRandom& random) const {
    // Captured by reference, so the draw advances the session's own generator and not a copy.
    auto index = [&random](size_t count) { return random.Index(count); };
    return words_ ? words_->GetLetterSuggestion(rowWords, index)
                  : quillrun::Words::GetLetterSuggestion(rowWords, index);
}

std::optional<char> WordsLexicon::MysteryLetter(std::string_view rowWord, SessionRandom& random) const {
    // One walk: the longest continuations so far, started again whenever a longer one comes.
    // They are kept in the walk's order, so the draw is the same as over a second walk.
    size_t longest = 0;
    std::vector<char> best;
    // Declared outside the if so that the loaded lists outlive the reference and the string views
    // taken from them below.
    std::optional<LevelWords> loaded;
    if (!words_)
        loaded = quillrun::Words::Loaded();
    const LevelWords& words = words_ ? *words_ : *loaded;
    for (std::string_view w : words.PossibleWordsView(rowWord)) {
        // A word no longer than the row has no next letter; skipping it keeps the index into w in
        // range.
        if (w.size() < longest || w.size() <= rowWord.size())
            continue;
        if (w.size() > longest) {
            longest = w.size();
            best.clear();
        }
        // A letter is kept once for each longest word: row CA with CATS, CARS and CART gives T, R,
        // R, so R is drawn two times in three.
        best.push_back(w[rowWord.size()]);
    }
    // Index must not be given 0, and leaving here makes no draw, so the generator stays where it
    // was.
    if (best.empty())
        return std::nullopt;
    return best[random.Index(best.size())];
}

size_t WordsLexicon::CountPossibleWords(std::string_view partialWord) const {
    return words_ ? words_->PossibleWordsView(partialWord).size()
                  : quillrun::Words::GetPossibleWords(partialWord).size();
}

}  // namespace quillrun::rules
