/*
 * Exercises Words on small lists whose every answer can be worked out by hand. Init loads the main
 * and usual lists of a culture, LoadWords narrows them to the longest word a level allows, and
 * lookups, continuations and suggestions then answer from the narrowed lists. A test must
 * therefore call both, in that order, before asking about level words. Tests of random suggestions
 * try many seeds, so they check the set of possible letters and not one lucky draw. The choice of
 * a culture by name is tested on its own and needs no lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <thread>

#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "tests/dictionary/WordsFixture.hpp"

namespace quillrun::testing {
namespace {

using Strings = std::vector<std::string>;

// Copies the range into owned strings, so it can be compared with a literal list.
Strings Collect(const WordRange& range) {
    return range.ToStrings();
}

// A small English list: 2-letter words kept in the graph (--min-length 1) so that the game's
// own filter shows; entries the compiler must drop are mixed in.
const Strings kMain = {"at",  "cab",   "cat",  "cats",      "catch", "catchy", "cater",
                       "dog", "doge",  "dogs", "home",      "homes", "hop",    "Paris",
                       "ABC", "cat's", "café", "ice-cream", "zoo"};
// Kept short on purpose: CAT, DOG and HOME have no longer usual word, so rows holding them must
// fall back to the main list.
const Strings kUsual = {"cat", "dog", "home"};

class WordsTest : public WordsFixture {
protected:
    // Loads the lists but does not narrow them, so each test picks its own level length with
    // LoadWords.
    void SetUp() override {
        Compile("en-GB", "lang", kMain, {"--min-length", "1"});
        Compile("en-GB", "usual_lang", kUsual);
        ASSERT_TRUE(Words::Init("en-GB"));
    }
};

TEST_F(WordsTest, InitKeepsWordsLongerThanTwoInGraphOrder) {
    // Read before any LoadWords call, so this is the whole list. AT is in the graph but missing
    // here because Init keeps words of three letters or more, and café appears as CAFE.
    Strings words(Words::WordsArray().begin(), Words::WordsArray().end());
    EXPECT_EQ(words, (Strings{"CAB", "CAFE", "CAT", "CATCH", "CATCHY", "CATER", "CATS", "DOG", "DOGE", "DOGS",
                              "HOME", "HOMES", "HOP", "ZOO"}));
    Strings usual(Words::UsualWordsArray().begin(), Words::UsualWordsArray().end());
    EXPECT_EQ(usual, (Strings{"CAT", "DOG", "HOME"}));
}

struct Validity {
    int wordSize;
    std::string word;
    bool valid;
    friend std::ostream& operator<<(std::ostream& os, const Validity& c) {
        return os << c.word << " at " << c.wordSize;
    }
};

// WordsTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WordsValidityTest : public WordsTest, public ::testing::WithParamInterface<Validity> {};

TEST_P(WordsValidityTest, MatchesTheLevelSet) {
    const auto& c = GetParam();
    Words::LoadWords(c.wordSize);
    EXPECT_EQ(Words::IsValidWord(c.word), c.valid) << c.word << " at " << c.wordSize;
    // The level set must give the same answer as IsValidWord.
    EXPECT_EQ(Words::LevelWordsSet().Contains(c.word), c.valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordsValidityTest,
                         ::testing::Values(Validity{5, "CAT", true}, Validity{5, "CATCH", true},
                                           Validity{5, "CATCHY", false},  // longer than the level
                                           Validity{6, "CATCHY", true},
                                           Validity{10, "AT", false},     // 2 letters, though in the graph
                                           Validity{10, "CA", false},     // a prefix only
                                           Validity{10, "cat", false},    // case matters
                                           Validity{10, "CAFE", true},    // accent removed
                                           Validity{10, "PARIS", false},  // proper noun dropped
                                           Validity{10, "ABC", false},    // abbreviation dropped
                                           Validity{10, "CATS", true}, Validity{10, "", false},
                                           Validity{2, "CAT", false},  // a level below 3 letters is empty
                                           Validity{-1, "CAT", false}));

TEST_F(WordsTest, ContinuationsAreNarrowedOrderedAndExcludeTheWordItself) {
    Words::LoadWords(5);
    // CAT itself is left out because a continuation must add a letter, and CATCHY because its 6
    // letters exceed the level's 5.
    EXPECT_EQ(Collect(Words::GetPossibleWords("CAT")), (Strings{"CATCH", "CATER", "CATS"}));
    EXPECT_EQ(Collect(Words::GetPossibleWords("DOGS")), Strings{});
    EXPECT_FALSE(Words::HasPossibleWords("DOGS"));
    EXPECT_TRUE(Words::HasPossibleWords("DO"));
    EXPECT_EQ(Collect(Words::GetPossibleWords("Q")), Strings{});
    EXPECT_EQ(Collect(Words::UsualGetPossibleWords("HO")), Strings{"HOME"});
    EXPECT_EQ(Collect(Words::UsualGetPossibleWords("CAT")), Strings{});

    // A larger limit brings CATCHY back, so each LoadWords narrows from the full lists and not
    // from the previous level's result.
    Words::LoadWords(6);
    EXPECT_EQ(Collect(Words::GetPossibleWords("CATC")), (Strings{"CATCH", "CATCHY"}));
}

TEST_F(WordsTest, EmptyPrefixGivesEveryLevelWordInOrdinalOrder) {
    Words::LoadWords(4);
    const Strings all = Collect(Words::GetPossibleWords(""));
    EXPECT_EQ(all, Collect(Words::LevelWordsArray()));
    // At four letters CATCH, CATCHY, CATER and HOMES drop out, while the remaining words keep
    // their order.
    EXPECT_EQ(all, (Strings{"CAB", "CAFE", "CAT", "CATS", "DOG", "DOGE", "DOGS", "HOME", "HOP", "ZOO"}));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(Collect(Words::UsualLevelWordsSet()), (Strings{"CAT", "DOG", "HOME"}));
}

TEST_F(WordsTest, PossibleLettersAreListedOnceInOrderOfFirstAppearance) {
    Words::LoadWords(10);
    // DOG goes on to DOGE and DOGS, giving E and S. HOM goes on to HOME and HOMES, whose E is
    // already listed.
    EXPECT_EQ(Words::GetPossibleLetters(Strings{"DOG", "HOM"}), (std::vector<char>{'E', 'S'}));
    // The letters follow the order of the rows, not the alphabet: HO gives M and P first, then CA
    // adds B, F and T.
    EXPECT_EQ(Words::GetPossibleLetters(Strings{"HO", "CA"}), (std::vector<char>{'M', 'P', 'B', 'F', 'T'}));
    // With no rows, the answer is the first letters of the level's words.
    EXPECT_EQ(Words::GetPossibleLetters(Strings{}), (std::vector<char>{'C', 'D', 'H', 'Z'}));
    // ZOO is complete with nothing longer, and no word starts with X, so neither row adds a
    // letter.
    EXPECT_EQ(Words::GetPossibleLetters(Strings{"ZOO", "X"}), std::vector<char>{});
}

// Rows of no or one letter are answered from the blocks of first letters: the letter of a
// block counts only when one of its words is short enough for the level.
struct ShortRows {
    int wordSize;
    Strings rows;
    std::vector<char> letters;
    friend std::ostream& operator<<(std::ostream& os, const ShortRows& c) {
        os << c.rows.size() << " rows at " << c.wordSize;
        return os;
    }
};

class WordsShortRowsTest : public WordsTest, public ::testing::WithParamInterface<ShortRows> {};

TEST_P(WordsShortRowsTest, NextLettersKeepToTheLevelLength) {
    const auto& c = GetParam();
    Words::LoadWords(c.wordSize);
    EXPECT_EQ(Words::GetPossibleLetters(c.rows), c.letters);
}

// At 3 letters D gives O, DO gives G through DOG, and C gives A through CAB and CAT. At 4, H and Z
// both give O, which is listed once, and Q gives nothing. At 2 no word is short enough, so even an
// empty set of rows yields no letters.
INSTANTIATE_TEST_SUITE_P(
    Rows, WordsShortRowsTest,
    ::testing::Values(ShortRows{3, {"C", "H"}, {'A', 'O'}}, ShortRows{3, {}, {'C', 'D', 'H', 'Z'}},
                      ShortRows{4, {"H", "Z", "Q"}, {'O'}}, ShortRows{3, {"D", "DO", "C"}, {'O', 'G', 'A'}},
                      ShortRows{2, {"C"}, {}}, ShortRows{2, {}, {}}),
    [](const auto& info) {
        // Several cases share a word size, so the index is needed to keep the names unique.
        return "Size" + std::to_string(info.param.wordSize) + "Case" + std::to_string(info.index);
    });

TEST_F(WordsTest, SuggestionWithNoRowsIsTheFirstLetterOfAUsualWord) {
    Words::LoadWords(10);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        IEnumerableExtension::Seed(seed);
        const auto letter = Words::GetLetterSuggestion(Strings{});
        ASSERT_TRUE(letter);
        // Z starts only ZOO, which is not a usual word, so a Z here would mean the draw came from
        // the main list.
        EXPECT_TRUE(*letter == 'C' || *letter == 'D' || *letter == 'H') << *letter;
    }
}

TEST_F(WordsTest, SuggestionFallsBackToTheFullListForARowWithoutUsualWords) {
    Words::LoadWords(10);
    // CAT has no usual continuation; its full continuations go on with C, E or S.
    std::set<char> seen;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        IEnumerableExtension::Seed(seed);
        const auto letter = Words::GetLetterSuggestion(Strings{"CAT"});
        ASSERT_TRUE(letter);
        seen.insert(*letter);
    }
    // Equality checks both directions: no other letter was drawn, and each of the three turned up
    // within 50 seeds.
    EXPECT_EQ(seen, (std::set<char>{'C', 'E', 'S'}));
}

TEST_F(WordsTest, SuggestionLeavesOutRowsThatCannotContinue) {
    Words::LoadWords(10);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        IEnumerableExtension::Seed(seed);
        const auto letter = Words::GetLetterSuggestion(Strings{"ZOO", "DOG", "QQ"});
        ASSERT_TRUE(letter) << "seed " << seed;
        // ZOO and QQ lead nowhere, so only DOG counts. It has no usual continuation, and the main
        // list offers DOGE and DOGS.
        EXPECT_TRUE(*letter == 'E' || *letter == 'S') << *letter;
    }
    // Dropping a dead row among live ones is normal play and must not be logged as an error. This
    // is checked before the next call, which is expected to log one.
    EXPECT_FALSE(engine::Log::Contains(engine::Log::Level::Error, "Dictionary"));

    EXPECT_EQ(Words::GetLetterSuggestion(Strings{"ZOO", "QQ"}), std::nullopt);
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "no row can continue"));
}

TEST_F(WordsTest, SameSeedSameSuggestions) {
    Words::LoadWords(10);
    auto draw = [] {
        std::string letters;
        // Twenty draws in a row also compare how the generator advances between calls, not just
        // the first letter. The '?' stands in for a missing suggestion and keeps the string's
        // length fixed.
        for (int i = 0; i < 20; ++i)
            letters += Words::GetLetterSuggestion(Strings{"CA", "DO", "H"}).value_or('?');
        return letters;
    };
    IEnumerableExtension::Seed(42);
    const std::string first = draw();
    IEnumerableExtension::Seed(42);
    EXPECT_EQ(draw(), first);
}

TEST_F(WordsTest, WorkerReadsStaySoundWhileTheMainThreadReloads) {
    // The hint list reads continuations on a worker; a new game may narrow the lists meanwhile.
    Words::LoadWords(10);
    std::atomic<bool> stop{false};
    std::atomic<size_t> reads{0};
    std::thread worker([&] {
        while (!stop) {
            // The range must stay readable while the main thread replaces the lists it was taken
            // from.
            const WordRange words = Words::GetPossibleWords("CAT");
            size_t letters = 0;
            for (std::string_view word : words)
                letters += word.size();
            // Each continuation of CAT has at least 4 letters, so a smaller total would show a
            // damaged read. An empty range is fine, since the level limit is sometimes 3.
            EXPECT_TRUE(words.empty() || letters >= 4 * words.size());
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Cycles the limit through 3 to 7, so the worker meets both empty and filled ranges. Every
        // fiftieth round also reloads the lists themselves.
        Words::LoadWords(3 + i % 5);
        if (i % 50 == 0) {
            ASSERT_TRUE(Words::Init("en-GB"));
        }
    }
    // Makes sure the worker really read something, even if the loop above finished before the
    // thread got going.
    while (reads < 100)
        std::this_thread::yield();
    stop = true;
    // The worker uses stop and reads by reference, so it must end before they go out of scope.
    worker.join();
}

TEST_F(WordsFixture, MissingUsualListMeansEveryLetterComesFromTheFullList) {
    Compile("fr-FR", "lang", {"chat", "chien"});
    ASSERT_TRUE(Words::Init("fr-FR"));
    EXPECT_TRUE(Words::UsualWordsArray().empty());
    Words::LoadWords(10);
    // Both words start with C, so the result is certain without a seed.
    EXPECT_EQ(Words::GetLetterSuggestion(Strings{}), 'C');
    EXPECT_FALSE(engine::Log::Contains(engine::Log::Level::Error, "Dictionary"));
}

TEST_F(WordsFixture, MissingMainListFailsInitAndLeavesNoWords) {
    Compile("en-GB", "lang", {"cat"});
    // A working culture is loaded first, so the failed Init below has old words to clear. If it
    // kept them, CAT would still be valid at the end.
    ASSERT_TRUE(Words::Init("en-GB"));
    EXPECT_FALSE(Words::Init("de-DE"));
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Dictionnary/de-DE/lang"));
    EXPECT_TRUE(Words::WordsArray().empty());
    // Narrowing after a failed Init is allowed and simply leaves the level empty.
    Words::LoadWords(10);
    EXPECT_FALSE(Words::IsValidWord("CAT"));
    EXPECT_TRUE(Words::GetPossibleWords("").empty());
    EXPECT_EQ(Words::GetLetterSuggestion(Strings{}), std::nullopt);
}

TEST_F(WordsFixture, DamagedMainListFailsInit) {
    testsupport::WriteFile(Resource("Dictionnary/it-IT/lang"), "not a word graph at all");
    // Compile normally sets the roots; this test writes its resource by hand and has to do it
    // itself.
    engine::Resources::SetRoots({dir_.Path().string()});
    EXPECT_FALSE(Words::Init("it-IT"));
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Dictionnary/it-IT/lang"));
}

struct CultureCase {
    std::string suggestion;
    std::string culture;
    friend std::ostream& operator<<(std::ostream& os, const CultureCase& c) {
        return os << "\"" << c.suggestion << "\"";
    }
};

// Uses no word fixture, because choosing a culture works from the name alone.
class CultureChoiceTest : public ::testing::TestWithParam<CultureCase> {};

TEST_P(CultureChoiceTest, FirstRuleThatFindsASupportedCultureWins) {
    EXPECT_EQ(Words::GetSupportedCulture(GetParam().suggestion), GetParam().culture) << GetParam().suggestion;
}

// An exact name is kept, a bare language takes its supported culture, and another region of that
// language does too, so pt-PT gives pt-BR. A known language without a list gives en-GB. Case and
// an underscore in place of the hyphen make no difference.
INSTANTIATE_TEST_SUITE_P(Cases, CultureChoiceTest,
                         ::testing::Values(CultureCase{"de-DE", "de-DE"}, CultureCase{"en-GB", "en-GB"},
                                           CultureCase{"en-US", "en-US"}, CultureCase{"fr-FR", "fr-FR"},
                                           CultureCase{"it-IT", "it-IT"}, CultureCase{"pt-BR", "pt-BR"},
                                           CultureCase{"en", "en-GB"},  // rule 2, first English culture
                                           CultureCase{"fr", "fr-FR"}, CultureCase{"pt", "pt-BR"},
                                           CultureCase{"fr-CA", "fr-FR"},  // rule 4
                                           CultureCase{"fr-BE", "fr-FR"}, CultureCase{"de-AT", "de-DE"},
                                           CultureCase{"en-AU", "en-GB"}, CultureCase{"pt-PT", "pt-BR"},
                                           CultureCase{"it-CH", "it-IT"},
                                           CultureCase{"es", "en-GB"},  // rule 5
                                           CultureCase{"es-MX", "en-GB"}, CultureCase{"ja-JP", "en-GB"},
                                           CultureCase{"en_US", "en-US"},  // platform spelling
                                           CultureCase{"EN-us", "en-US"}, CultureCase{"", "en-GB"}));

TEST(CultureChoice, UnknownNamesFallBackToEnglishWithALogLine) {
    // fr-ZZ has a supported language but an unknown region. It falls back to English, unlike
    // fr-CA, which gives fr-FR.
    for (const std::string name : {"xx-QQ", "not a culture", "fr-ZZ", "123"}) {
        // Without this reset, the line logged for the first name would satisfy the check for all
        // later ones.
        engine::Log::Reset();
        EXPECT_EQ(Words::GetSupportedCulture(name), "en-GB") << name;
        EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Dictionary: unknown culture")) << name;
    }
}

}  // namespace
}  // namespace quillrun::testing
