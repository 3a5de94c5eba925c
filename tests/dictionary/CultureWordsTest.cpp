#include <gtest/gtest.h>

#include "dictionary/Words.hpp"

namespace quillrun::testing {
namespace {

// Checks against the word graphs the build generates from the Debian word lists.
struct CultureWords {
    std::string culture;
    std::vector<std::string> valid;
    std::vector<std::string> invalid;
    friend std::ostream& operator<<(std::ostream& os, const CultureWords& c) { return os << c.culture; }
};

class CultureWordsTest : public ::testing::TestWithParam<CultureWords> {
protected:
    void TearDown() override { Words::Reset(); }
};

TEST_P(CultureWordsTest, CommonWordsAreValidAtTenLetters) {
    const auto& c = GetParam();
    ASSERT_TRUE(Words::Init(c.culture));
    EXPECT_FALSE(Words::UsualWordsArray().empty());
    Words::LoadWords(10);
    for (const auto& word : c.valid)
        EXPECT_TRUE(Words::IsValidWord(word)) << c.culture << " " << word;
    for (const auto& word : c.invalid)
        EXPECT_FALSE(Words::IsValidWord(word)) << c.culture << " " << word;
    // A usual word is always a word of the main list, so a suggested letter leads somewhere.
    for (std::string_view word : Words::UsualLevelWordsArray()) {
        ASSERT_TRUE(Words::IsValidWord(word)) << c.culture << " usual " << word;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cultures, CultureWordsTest,
    ::testing::Values(
        CultureWords{"de-DE",
                     {"HAUS", "HAUSER", "STRASSE", "GRUSS", "GEHEN", "LAUFEN", "KATZE", "MADCHEN", "UBER"},
                     {"ABC", "XYZQ", "BUNDESREGIERUNG", "ZU", "HAEUSERN"}},
        CultureWords{"en-GB",
                     {"CATS", "HOUSES", "WALKED", "RUNNING", "COLOUR", "REALISE"},
                     {"LONDON", "USA", "ABC", "DONT", "XQZ", "AN", "UNBELIEVABLE"}},
        CultureWords{"en-US",
                     {"CATS", "HOUSES", "WALKED", "COLOR", "REALIZE"},
                     {"PARIS", "NASA", "COLOUR", "ABC", "IS"}},
        CultureWords{"fr-FR",
                     {"CHEVAUX", "MANGER", "MANGEONS", "ETE", "ECOLE", "GARCON", "OEUVRE", "FRANCAIS"},
                     {"FRANCE", "SNCF", "AUJOURDHUI", "LE", "CHEVALS"}},
        CultureWords{"it-IT",
                     {"CASA", "CASE", "MANGIARE", "ANDATO", "CITTA", "PERCHE"},
                     {"ROMA", "ITALIA", "XYZ", "IO", "CASAS"}},
        CultureWords{"pt-BR",
                     {"CASA", "CASAS", "FALAR", "FALAVAMOS", "CORACAO", "ACAO"},
                     {"XYZ", "EU", "INCONSTITUCIONAL", "CASAZ"}}),
    [](const auto& info) {
        std::string name = info.param.culture;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

}  // namespace
}  // namespace quillrun::testing
