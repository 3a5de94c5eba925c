/*
 * Runs the same check for each culture against its generated word lists: load the culture, narrow
 * the lists to ten letters, then look up words that must be accepted and words that must be
 * refused. A last pass confirms that the usual words are a subset of the main list. Words keeps
 * its lists in static state, so it is reset after every case to keep one culture from leaking into
 * the next.
 */
#include <gtest/gtest.h>

#include "dictionary/Words.hpp"

namespace quillrun::testing {
namespace {

// Checks against the word graphs the build generates: everyday inflected forms must be in,
// abbreviations, proper nouns and junk must stay out.
struct CultureWords {
    std::string culture;
    std::vector<std::string> valid;
    std::vector<std::string> invalid;
    // GoogleTest prints a parameter with this operator, so a failing case shows its culture name.
    friend std::ostream& operator<<(std::ostream& os, const CultureWords& c) { return os << c.culture; }
};

class CultureWordsTest : public ::testing::TestWithParam<CultureWords> {
protected:
    void TearDown() override { Words::Reset(); }
};

TEST_P(CultureWordsTest, CommonWordsAreValidAtTenLetters) {
    const auto& c = GetParam();
    // Fatal on failure, since the lookups below mean nothing without a loaded list.
    ASSERT_TRUE(Words::Init(c.culture));
    EXPECT_FALSE(Words::UsualWordsArray().empty());
    // Must follow Init, which supplies the lists that this call narrows. The limit of ten alone
    // rules out UNBELIEVABLE, which has 12 letters.
    Words::LoadWords(10);
    for (const auto& word : c.valid)
        EXPECT_TRUE(Words::IsValidWord(word)) << c.culture << " " << word;
    for (const auto& word : c.invalid)
        EXPECT_FALSE(Words::IsValidWord(word)) << c.culture << " " << word;
    // A usual word is always a word of the main list, so a suggested letter leads somewhere.
    for (std::string_view word : Words::UsualLevelWordsArray()) {
        // Fatal, so a mismatch between the two lists stops at the first word instead of reporting
        // every one.
        ASSERT_TRUE(Words::IsValidWord(word)) << c.culture << " usual " << word;
    }
}

// Words are written in upper case without accents, as the lists store them. Some entries tell
// close cultures apart: COLOUR is valid for en-GB and refused for en-US. Others are near misses of
// valid forms, such as CATSS, which catch a list that accepts too much.
INSTANTIATE_TEST_SUITE_P(
    Cultures, CultureWordsTest,
    ::testing::Values(
        CultureWords{
            "de-DE",
            {"HAUS", "HAUSER", "HAUSERN", "STRASSE", "GRUSS", "GEHEN", "GING", "GEGANGEN", "LAUFEN", "KATZE",
             "KATZEN", "MADCHEN", "UBER", "SCHONER"},
            {"ABC", "XYZQ", "BUNDESREGIERUNG", "ZU", "HAEUSERN", "BZW", "INKL", "MIO", "USW", "VGL"}},
        CultureWords{"en-GB",
                     {"CATS", "HOUSES", "WALKED", "RUNNING", "COLOUR", "COLOURS", "REALISE", "REALIZE",
                      "REALIZED", "ORGANIZING", "CHILDREN", "WENT", "HAPPIER"},
                     {"LONDON", "USA", "ABC", "DONT", "XQZ", "AN", "UNBELIEVABLE", "CATSS", "WALKEDS"}},
        CultureWords{
            "en-US",
            {"CATS", "HOUSES", "WALKED", "COLOR", "COLORS", "REALIZE", "REALIZED", "CHILDREN", "WENT"},
            {"PARIS", "NASA", "COLOUR", "ABC", "IS", "CATSS"}},
        CultureWords{"fr-FR",
                     {"CHEVAUX", "MANGER", "MANGEONS", "MANGEAIENT", "ETE", "ECOLE", "ECOLES", "GARCON",
                      "OEUVRE", "FRANCAIS", "FINIRENT", "SOMMES", "ALLIONS"},
                     {"FRANCE", "SNCF", "AUJOURDHUI", "LE", "CHEVALS", "MANGEONT", "QU"}},
        CultureWords{"it-IT",
                     {"CASA", "CASE", "MANGIARE", "MANGIAVAMO", "MANGIARLO", "DIMMELO", "PORTAMELO", "ANDATO",
                      "ANDAVANO", "CITTA", "PERCHE", "DIMMI", "FACCIAMO"},
                     {"ROMA", "ITALIA", "XYZ", "IO", "CASAS", "MANGIAVAMOS"}},
        CultureWords{"pt-BR",
                     {"CASA", "CASAS", "FALAR", "FALAVAMOS", "FALAMOS", "FALARIAM", "CORACAO", "CORACOES",
                      "ACAO", "ACOES", "ALEGAMOS", "FIZEMOS"},
                     {"XYZ", "EU", "INCONSTITUCIONAL", "CASAZ", "ALEGAMO", "FALAVAMO"}}),
    [](const auto& info) {
        std::string name = info.param.culture;
        // Test names may not contain a hyphen, so de-DE becomes deDE.
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

}  // namespace
}  // namespace quillrun::testing
