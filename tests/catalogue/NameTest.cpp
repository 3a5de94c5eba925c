/*
 * Checks which of a name's texts is chosen for a culture code, and that a language without a text
 * of its own reads the English one. One table of cases runs against two names, one with three
 * languages and one with eight.
 */
#include <gtest/gtest.h>

#include "catalogue/Name.hpp"

namespace {

// The fields not named here keep their default values, which is what makes the other languages
// fall back to English.
const quillrun::Name kThree{.en = "Meadow", .en_GB = "Meadow (GB)", .fr = "Prairie"};
// Filled by position, so the order must follow the fields of Name: the fourth text is the German
// one, and the last two are Brazilian and European Portuguese.
const quillrun::Name kEvery{"Meadow",  "Meadow (GB)", "Prairie",    "Wiese",
                            "Pradera", "Prato",       "Prado (BR)", "Prado (PT)"};

struct CultureCase {
    const quillrun::Name* name;
    const char* culture;
    const char* expected;

    friend void PrintTo(const CultureCase& c, std::ostream* os) {
        *os << "\"" << c.culture << "\" of " << (c.name == &kEvery ? "every language" : "three");
    }
};

class NameForCulture : public ::testing::TestWithParam<CultureCase> {};

TEST_P(NameForCulture, PicksTheText) {
    EXPECT_EQ(GetParam().name->ForISOLanguageName(GetParam().culture), GetParam().expected);
}

// "en-GB" and "pt-PT" need the exact code; otherwise the language part decides, so "de-AT" gives
// the German text and "pt" the Brazilian one. An unknown language such as "nl-NL" gives English.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameForCulture,
    ::testing::Values(CultureCase{&kThree, "en-GB", "Meadow (GB)"}, CultureCase{&kThree, "en-US", "Meadow"},
                      CultureCase{&kThree, "fr-CA", "Prairie"}, CultureCase{&kThree, "fr-FR", "Prairie"},
                      CultureCase{&kThree, "fr", "Prairie"},
                      // Only the exact spelling is British.
                      CultureCase{&kThree, "en-gb", "Meadow"}, CultureCase{&kThree, "en_GB", "Meadow"},
                      CultureCase{&kThree, "", "Meadow"}, CultureCase{&kThree, "FR-fr", "Meadow"},
                      // Tournament documents name three languages: the others read the English
                      // text instead of an empty title.
                      CultureCase{&kThree, "de-DE", "Meadow"}, CultureCase{&kThree, "es-ES", "Meadow"},
                      CultureCase{&kThree, "it-IT", "Meadow"}, CultureCase{&kThree, "pt-BR", "Meadow"},
                      CultureCase{&kThree, "pt-PT", "Meadow"},
                      // A stage names every language.
                      CultureCase{&kEvery, "de-DE", "Wiese"}, CultureCase{&kEvery, "de-AT", "Wiese"},
                      CultureCase{&kEvery, "es-ES", "Pradera"}, CultureCase{&kEvery, "it-IT", "Prato"},
                      CultureCase{&kEvery, "pt-BR", "Prado (BR)"}, CultureCase{&kEvery, "pt", "Prado (BR)"},
                      CultureCase{&kEvery, "pt-PT", "Prado (PT)"},
                      CultureCase{&kEvery, "en-GB", "Meadow (GB)"}, CultureCase{&kEvery, "fr-FR", "Prairie"},
                      CultureCase{&kEvery, "nl-NL", "Meadow"}));

// A British text that is set but empty does not fall back to "Meadow", unlike a language that was
// left out.
TEST(Name, EmptyTextIsReturnedAsItIs) {
    quillrun::Name name{.en = "Meadow", .en_GB = "", .fr = "Prairie"};
    EXPECT_EQ(name.ForISOLanguageName("en-GB"), "");
}

}  // namespace
