/*
 * Checks which of a name's three texts is chosen for a culture string, with English as the
 * fallback.
 */
#include <gtest/gtest.h>

#include "catalogue/Name.hpp"

namespace {

struct CultureCase {
    const char* culture;
    const char* expected;

    friend void PrintTo(const CultureCase& c, std::ostream* os) { *os << "\"" << c.culture << "\""; }
};

class NameForCulture : public ::testing::TestWithParam<CultureCase> {};

TEST_P(NameForCulture, PicksTheText) {
    // The texts are filled in by position: English, British, French.
    quillrun::Name name{"Meadow", "Meadow (GB)", "Prairie"};
    EXPECT_EQ(name.ForISOLanguageName(GetParam().culture), GetParam().expected);
}

// French is found with or without a region, but only in lower case, so "FR-fr" gets the English
// text just like "de-DE" and the empty string.
INSTANTIATE_TEST_SUITE_P(Cases, NameForCulture,
                         ::testing::Values(CultureCase{"en-GB", "Meadow (GB)"},
                                           CultureCase{"en-US", "Meadow"}, CultureCase{"fr-CA", "Prairie"},
                                           CultureCase{"fr-FR", "Prairie"}, CultureCase{"fr", "Prairie"},
                                           // Only the exact spelling is British.
                                           CultureCase{"en-gb", "Meadow"}, CultureCase{"en_GB", "Meadow"},
                                           CultureCase{"de-DE", "Meadow"}, CultureCase{"", "Meadow"},
                                           CultureCase{"FR-fr", "Meadow"}));

// An empty British text is still the answer; it does not fall back to "Meadow".
TEST(Name, EmptyTextIsReturnedAsItIs) {
    quillrun::Name name{"Meadow", "", "Prairie"};
    EXPECT_EQ(name.ForISOLanguageName("en-GB"), "");
}

}  // namespace
