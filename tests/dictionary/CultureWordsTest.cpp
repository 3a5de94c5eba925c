/*
 * Runs the dictionaries of six cultures against hand-picked words that must be accepted or
 * refused. Both suites follow the same path: Words::Init picks the culture, LoadWords(10) prepares
 * the words for a level, and only then are words looked up. Words is used through static calls, so
 * its state is shared by the whole program and each test resets it at the end. The first suite
 * covers everyday vocabulary, the second the rules that drop words from the lists.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "dictionary/Words.hpp"

namespace quillrun::testing {
namespace {

// Checks against the word graphs the build generates: everyday inflected forms must be in,
// abbreviations, proper nouns and junk must stay out.
struct CultureWords {
    std::string culture;
    std::vector<std::string> valid;
    std::vector<std::string> invalid;
    // Lets GoogleTest print a parameter as its culture in place of a dump of the whole struct.
    friend std::ostream& operator<<(std::ostream& os, const CultureWords& c) { return os << c.culture; }
};

// The reset also runs when an assertion ends a test early, so the culture of one case cannot
// answer the lookups of the next.
class CultureWordsTest : public ::testing::TestWithParam<CultureWords> {
protected:
    void TearDown() override { Words::Reset(); }
};

TEST_P(CultureWordsTest, CommonWordsAreValidAtTenLetters) {
    const auto& c = GetParam();
    // Fatal, because with no dictionary loaded the refusals below would prove nothing.
    ASSERT_TRUE(Words::Init(c.culture));
    // Looked at before LoadWords, so the usual words have to be there from Init alone.
    EXPECT_FALSE(Words::UsualWordsArray().empty());
    // Ten is the longest word looked for: MANGEAIENT, with ten letters, must be found, while
    // UNBELIEVABLE, with twelve, is listed as invalid.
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

// Words are written in plain capitals without accents. An umlaut becomes its bare vowel, so
// HAUSERN is valid and HAEUSERN is not, while a sharp s becomes SS as in STRASSE. Common
// two-letter words such as AN, IS and LE stand among the invalid ones. Some entries tell
// neighbouring cultures apart: COLOUR is valid for en-GB and invalid for en-US.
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
        // Parameter names may not hold a hyphen, so de-DE becomes deDE.
        std::string name = info.param.culture;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// Each drop rule on the generated lists: what it must remove, beside the real words that look
// like its targets and must stay.
struct RuleWords {
    std::string culture;
    // A label for messages and test names only. It is not passed to Words, so it selects nothing,
    // and the whole dictionary is tested whatever it says.
    std::string rule;
    std::vector<std::string> kept;
    // May be empty, as in the en-GB case for added words, which then checks only what is kept. An
    // entry needs at least one letter, since the test cuts off the last one.
    std::vector<std::string> dropped;
    friend std::ostream& operator<<(std::ostream& os, const RuleWords& c) {
        return os << c.culture << " " << c.rule;
    }
};

class DropRuleWordsTest : public ::testing::TestWithParam<RuleWords> {
protected:
    void TearDown() override { Words::Reset(); }
};

TEST_P(DropRuleWordsTest, DropsItsWordsAndKeepsTheLookAlikes) {
    const auto& c = GetParam();
    ASSERT_TRUE(Words::Init(c.culture));
    Words::LoadWords(10);
    for (const auto& word : c.kept)
        EXPECT_TRUE(Words::IsValidWord(word)) << c.culture << " " << c.rule << " keeps " << word;
    for (const auto& word : c.dropped) {
        EXPECT_FALSE(Words::IsValidWord(word)) << c.culture << " " << c.rule << " drops " << word;
        // The hint list never shows a removed word either.
        const std::string prefix = word.substr(0, word.size() - 1);
        // Asks for the continuations of the word without its last letter, where it would turn up
        // if it were still listed: for XIV the prefix is XI.
        for (std::string_view hint : Words::GetPossibleWords(prefix))
            EXPECT_NE(hint, word) << c.culture << " hint " << word;
    }
}

// The kept words guard against rules that are too broad. MIX and CIVIL use only the letters of
// Roman numerals, NTH and RHYTHM have no A, E, I, O or U, and CLASS and COCKPIT contain shorter
// words that a substring match could catch. A new case needs a culture and rule pair not used yet,
// because the two together form the test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, DropRuleWordsTest,
    ::testing::Values(
        RuleWords{"en-GB",
                  "abbreviation",
                  {"CWM", "NTH", "CRWTH", "AFT", "COLA", "RAM", "AIDS", "GYM", "RHYTHM", "DEFOREST", "GIB"},
                  {"BLDG", "LTD", "ACCT", "CML", "WMK", "BPM", "AEQ", "QRS", "ADJ", "AWK", "ACC", "ATM", "AKA",
                   "HTTP", "NASA", "CFOS"}},
        RuleWords{"en-GB",
                  "numeral",
                  {"MIX", "DID", "CIVIL", "LIVID", "VIVID", "MILD", "DIM"},
                  {"XIV", "CCCL", "CDXL", "XXIV", "MCM"}},
        RuleWords{"en-GB", "symbol", {"BAR", "DAM"}, {"KWH", "MHZ", "GEV", "KPA", "NACL"}},
        RuleWords{"en-GB",
                  "offensive",
                  {"ASS", "COCK", "TIT", "SNATCH", "GROPE", "ASSESS", "COCKPIT", "CLASS"},
                  {"FAG", "SPIC", "KIKE", "WOP", "DAGO", "FUCK", "FUCKING", "CUNT", "NIGGERS"}},
        RuleWords{"en-GB", "added", {"WIFI", "SATNAV", "VLOGS", "EMAIL", "APP"}, {}},
        RuleWords{"en-US", "added and offensive", {"YALL", "WIFI", "MIX", "NTH"}, {"FAG", "SPIC", "XIV", "HTTP", "FUCKER", "SHITS"}},
        RuleWords{"fr-FR",
                  "symbol and numeral",
                  {"DIX", "MIX", "BAR", "LIVRE"},
                  {"CBQ", "KWH", "MHZ", "ZWB", "MOL", "KMOL", "XIV", "CCCL"}},
        RuleWords{"fr-FR",
                  "abbreviation",
                  {"SEPT", "PAPA", "MAMAN", "MADAME", "BAC", "TEL", "LONG", "MES"},
                  {"SNCF", "HTTP", "CNRS", "ETC", "NOV", "ATM"}},
        RuleWords{"fr-FR", "offensive and added", {"CHATTE", "BAISER", "PEDALE", "FOUS", "TRINGLES", "WEEKEND", "EMAIL", "ELEVE"},
                  {"PUTAIN", "MERDE", "ENCULE"}},
        RuleWords{"it-IT",
                  "numeral and offensive",
                  {"DICI", "MILLE", "DIVI", "PESCE", "FINOCCHIO", "TIRARE", "CHIAVI", "TROMBA", "WEEKEND"},
                  {"XIV", "CCCL", "CDXL", "CAZZO", "STRONZO"}},
        RuleWords{"de-DE",
                  "abbreviation, offensive and added",
                  {"GRAD", "HAUS", "ROSETTE", "NACKT", "EMAIL", "APP", "APPS", "AZUBI"},
                  {"GMBH", "HTTP", "LKW", "AFD", "FICKEN", "SCHEISSE"}},
        RuleWords{"pt-BR",
                  "abbreviation, offensive and added",
                  {"DOR", "COMER", "CERVEJA", "EMAIL"},
                  {"HTTP", "RPM", "KBPS", "XIV", "CARALHO", "PORRA"}}),
    [](const auto& info) {
        std::string name = info.param.culture + "_" + info.param.rule;
        // Removes the underscore joined in above as well as hyphens, spaces and commas, so en-GB
        // with numeral becomes enGBnumeral.
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }),
                   name.end());
        return name;
    });

}  // namespace
}  // namespace quillrun::testing
