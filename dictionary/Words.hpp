#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/CultureWords.hpp"
#include "dictionary/LevelWords.hpp"
#include "dictionary/WordArray.hpp"
#include "dictionary/WordRange.hpp"

namespace quillrun {

// The game's word dictionary: the lists of one supported culture, narrowed to the level's
// word length, and the questions the game asks of them. Process-wide state, filled by Init;
// whoever plays or judges games elsewhere (a replay, the backend, the balance tool) holds
// CultureWords and LevelWords values instead, and Loaded() hands the game's own as one.
//
// Threads: everything is called on the main thread, except GetPossibleWords,
// UsualGetPossibleWords and HasPossibleWords, which a worker thread may call at any time;
// their results keep the lists they view alive even across a later LoadWords or Init.
class Words {
public:
    static constexpr std::array<std::string_view, 6> SupportedCultures = {"de-DE", "en-GB", "en-US",
                                                                          "fr-FR", "it-IT", "pt-BR"};
    static constexpr std::string_view DEFAULT_LANGUAGE = "en-GB";
    // A uniform index in [0, count) from a caller's generator (a game session's own).
    using RandomIndex = LevelWords::RandomIndex;

    // The digest of the loaded culture's main graph (16 hex digits), empty before Init: a
    // move log records it so a replay runs on the same words.
    static const std::string& Version();
    // Bytes of the loaded word files that are mapped from their files rather than on the heap
    // (they are part of the memory the lists hold).
    static size_t MappedBytes();
    // The culture Init loaded, empty before.
    static const std::string& LoadedCulture();
    // The word size of the last LoadWords.
    static int LoadedWordSize();
    // The lists as the last LoadWords narrowed them, as a value that stays as it is.
    static LevelWords Loaded();
    // The lists Init loaded; valid until the next Init.
    static const CultureWords& LoadedCultureWords();

    // The culture's main and usual words longer than 2 letters, in graph order.
    // Valid until the next Init.
    static const WordArray& WordsArray();
    static const WordArray& UsualWordsArray();
    // The level's words (length at most the LoadWords size), in ordinal order; the set and
    // the array are the same ordered run.
    static WordRange LevelWordsSet();
    static WordRange LevelWordsArray();
    static WordRange UsualLevelWordsSet();
    static WordRange UsualLevelWordsArray();

    // Loads the lists of the supported culture chosen for a device language or culture name.
    // False (with an error line) when the main list is missing or damaged; the lists are then empty.
    static bool Init(std::string_view language);
    // The supported culture for a name: exact, then by parent culture, else DEFAULT_LANGUAGE.
    static std::string GetSupportedCulture(std::string_view languageSuggestion);
    // Whether the culture data knows the name (GetSupportedCulture falls back for one it does not).
    static bool IsKnownCulture(std::string_view name);
    // Narrows the lists to words of at most wordSize letters; call before each game.
    static void LoadWords(int wordSize);

    static bool IsValidWord(std::string_view word);
    // The level words that continue partialWord (all of them for an empty one), never itself.
    static WordRange GetPossibleWords(std::string_view partialWord);
    static WordRange UsualGetPossibleWords(std::string_view partialWord);
    static bool HasPossibleWords(std::string_view partialWord);
    // The distinct letters that can follow any of the rows, in order of first appearance.
    static std::vector<char> GetPossibleLetters(std::span<const std::string> partialWords);
    // The letter of the next card, preferring usual words. Rows without any continuation are
    // left out of the draw; nothing (and an error line) when no row can continue at all.
    static std::optional<char> GetLetterSuggestion(std::span<const std::string> partialWords);
    // The same draw from the caller's generator instead of the shared one.
    static std::optional<char> GetLetterSuggestion(std::span<const std::string> partialWords,
                                                   const RandomIndex& randomIndex);

    // Back to the state before Init (tests).
    static void Reset();
};

}  // namespace quillrun
