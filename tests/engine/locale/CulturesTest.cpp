/*
 * Checks the plural rules by culture: first the categories a culture has, listed alphabetically,
 * then the one a given count takes.
 */
#include <gtest/gtest.h>

#include "engine/locale/Cultures.hpp"

namespace {

using engine::Cultures;
using Categories = std::vector<std::string>;

// The page's Intl answers the same (tests/web/web.test.mjs): keep the two lists alike.
TEST(CulturesTest, EachCulturesRulesNameItsPluralCategories) {
    EXPECT_EQ(Cultures::PluralCategories("en-GB"), (Categories{"one", "other"}));
    EXPECT_EQ(Cultures::PluralCategories("fr-FR"), (Categories{"many", "one", "other"}));
    EXPECT_EQ(Cultures::PluralCategories("pl-PL"), (Categories{"few", "many", "one", "other"}));
    // The empty culture has a single category, so even a count of 1 takes "other" below.
    EXPECT_EQ(Cultures::PluralCategories(""), (Categories{"other"}));
}

TEST(CulturesTest, ACountTakesItsCulturesCategory) {
    EXPECT_EQ(Cultures::PluralCategory(0, "en-GB"), "other");
    EXPECT_EQ(Cultures::PluralCategory(1, "en-GB"), "one");
    EXPECT_EQ(Cultures::PluralCategory(21, "en-GB"), "other");
    // French puts 0 with 1, where English does not.
    EXPECT_EQ(Cultures::PluralCategory(0, "fr-FR"), "one");
    EXPECT_EQ(Cultures::PluralCategory(2, "fr-FR"), "other");
    EXPECT_EQ(Cultures::PluralCategory(1000000, "fr-FR"), "many");
    // The region matters as well as the language: 0 differs between Portugal and Brazil.
    EXPECT_EQ(Cultures::PluralCategory(0, "pt-PT"), "other");
    EXPECT_EQ(Cultures::PluralCategory(1000000, "pt-PT"), "many");
    EXPECT_EQ(Cultures::PluralCategory(0, "pt-BR"), "one");
    EXPECT_EQ(Cultures::PluralCategory(2, "pl-PL"), "few");
    EXPECT_EQ(Cultures::PluralCategory(5, "pl-PL"), "many");
    // Polish goes by the last digits, so 22 follows 2 and not 5.
    EXPECT_EQ(Cultures::PluralCategory(22, "pl-PL"), "few");
    EXPECT_EQ(Cultures::PluralCategory(1, ""), "other");
}

}  // namespace
