/*
 * Checks the affix expander against small hand-written dictionaries. Each fixture pairs an affix
 * file and a word list with the complete set of forms expected, so a form too many fails as surely
 * as a missing one. Expand writes both texts to a temporary folder, reads the rules, runs the
 * expander and normalises the result for comparison. Malformed rules are tested apart, through
 * Parse on a string.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/AffixExpander.hpp"

namespace quillrun::testing {
namespace {

using Strings = std::vector<std::string>;

struct Fixture {
    std::string feature;
    std::string aff;
    std::string dic;  // without the count line
    Strings forms;
    // Lets GoogleTest print the feature name for a failing parameter instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Fixture& f) { return os << f.feature; }
};

Strings Expand(const std::string& aff, const std::string& dic) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("x.aff"), aff);
    // The count line says 99 though every fixture has far fewer words, so the tests also rely on
    // the count not being held against the entries.
    testsupport::WriteFile(dir.File("x.dic"), "99\n" + dic);
    std::string error;
    auto rules = tools::AffixRules::Read(dir.File("x.aff"), error);
    EXPECT_TRUE(rules) << error;
    // EXPECT_TRUE records a failure but carries on, so this return is what prevents dereferencing
    // missing rules.
    if (!rules)
        return {};
    Strings forms;
    tools::AffixExpander expander(*rules);
    // Each form is copied into a string, so the list does not depend on the view after the
    // callback returns.
    EXPECT_TRUE(expander.ExpandFile(
        dir.File("x.dic"), [&](std::string_view f) { forms.emplace_back(f); }, error));
    // Expected lists must be in byte order and free of duplicates: "écrire" comes after "rédit"
    // because its first UTF-8 byte is above every ASCII letter. A form produced twice is not an
    // error here.
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

class AffixExpanderTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(AffixExpanderTest, MakesTheFormsHunspellAccepts) {
    EXPECT_EQ(Expand(GetParam().aff, GetParam().dic), GetParam().forms);
}

// Many cases hinge on a form that must be absent. "sense/NS" gives "nonsense" and "senses" but not
// "nonsenses", as N is declared without cross product. "walk/101,7" must not pick up flag 10, nor
// "AaBb" flag AB. "kauf/GT" gives "gekauft", never "gekauf" or "kauft", since both halves carry
// the circumfix flag. "z/A" skips "zab", which still needs another affix, and reaches "zabc".
// Stripping "ab" from "ab" leaves nothing, so "cd" appears only with FULLSTRIP. Feature names
// become test names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Features, AffixExpanderTest,
    ::testing::Values(
        Fixture{"SuffixStripAndCondition",
                "SET UTF-8\nSFX D Y 3\nSFX D y ied [^aeiou]y\nSFX D 0 ed [aeiou]y\nSFX D 0 ed [^y]\n",
                "try/D\nplay/D\nwalk/D\n",
                {"play", "played", "tried", "try", "walk", "walked"}},
        Fixture{"PrefixStripAndCondition",
                "SET UTF-8\nPFX R Y 2\nPFX R e ré e\nPFX R 0 re [^e]\n",
                "écrire\nedit/R\nmake/R\n",
                {"edit", "make", "remake", "rédit", "écrire"}},
        Fixture{"CrossProductOnlyWhenBothSidesAllowIt",
                "PFX U Y 1\nPFX U 0 un .\nPFX N N 1\nPFX N 0 non .\nSFX S Y 1\nSFX S 0 s .\n",
                "do/US\nsense/NS\n",
                {"do", "dos", "nonsense", "sense", "senses", "undo", "undos"}},
        Fixture{"ContinuationClassGivesASecondSuffix",
                "SFX A Y 1\nSFX A 0 s/B .\nSFX B Y 1\nSFX B 0 ing .\n",
                "foo/A\n",
                {"foo", "foos", "foosing"}},
        Fixture{"ConditionLongerThanTheWordNeverMatches",
                "SFX S Y 1\nSFX S 0 s abc\n",
                "bc/S\nxabc/S\n",
                {"bc", "xabc", "xabcs"}},
        Fixture{"FlagLong",
                "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Bb Y 1\nSFX Bb 0 ed .\nSFX AB Y 1\nSFX AB 0 xx .\n",
                "walk/AaBb\n",
                {"walk", "walked", "walks"}},
        Fixture{"FlagNum",
                "FLAG num\nSFX 101 Y 1\nSFX 101 0 s .\nSFX 7 Y 1\nSFX 7 0 ed .\nSFX 10 Y 1\nSFX 10 0 xx .\n",
                "walk/101,7\n",
                {"walk", "walked", "walks"}},
        Fixture{"FlagUtf8",
                "SET UTF-8\nFLAG UTF-8\nSFX À Y 1\nSFX À 0 s .\nSFX Ã Y 1\nSFX Ã 0 xx .\n",
                "casa/À\n",
                {"casa", "casas"}},
        Fixture{"OneByteFlagsTakeTheFirstByteLikeHunspell",
                "SET UTF-8\nSFX À Y 1\nSFX À 0 s .\n",
                "casa/À\n",
                {"casa", "casas"}},
        Fixture{"NeedAffixOnTheStem", "NEEDAFFIX X\nSFX S Y 1\nSFX S 0 s .\n", "pseudo/XS\n", {"pseudos"}},
        Fixture{"NeedAffixOnAnAffixWantsOneMore",
                "NEEDAFFIX X\nSFX A Y 1\nSFX A 0 ab/XB .\nSFX B Y 1\nSFX B 0 c .\n",
                "z/A\n",
                {"z", "zabc"}},
        Fixture{"ForbiddenWordTakesItsFormsOut",
                "FORBIDDENWORD !\nSFX S Y 1\nSFX S 0 s .\n",
                "bad/S\nbads/!\ngood/S\n",
                {"bad", "good", "goods"}},
        Fixture{"OnlyInCompoundLeftOut",
                "ONLYINCOMPOUND c\nSFX S Y 2\nSFX S 0 s .\nSFX S 0 en/c .\n",
                "haus/S\nfugen/c\n",
                {"haus", "hauss"}},
        Fixture{"CircumfixNeedsBothSides",
                "CIRCUMFIX f\nPFX G Y 1\nPFX G 0 ge/f .\nSFX T Y 2\nSFX T 0 t/f .\nSFX T 0 en .\n",
                "kauf/GT\n",
                {"gekauft", "kauf", "kaufen"}},
        Fixture{"IgnoredCharactersRemoved",
                "SET UTF-8\nIGNORE ·\nSFX S Y 1\nSFX S 0 ·s .\n",
                "a·b·c/S\n",
                {"abc", "abcs"}},
        Fixture{"InputAndOutputConversion",
                "SET UTF-8\nICONV 1\nICONV ’ '\nOCONV 1\nOCONV ' ’\nSFX S Y 1\nSFX S 0 's .\n",
                "l’ami/S\n",
                {"l’ami", "l’ami’s"}},
        Fixture{"FullStripOnlyWhenAllowed", "SFX X Y 1\nSFX X ab cd .\n", "ab/X\n", {"ab"}},
        Fixture{"FullStripAllowed", "FULLSTRIP\nSFX X Y 1\nSFX X ab cd .\n", "ab/X\n", {"ab", "cd"}},
        Fixture{"CommentsMorphologyAndEscapedSlash",
                "SFX S Y 1\nSFX S 0 s .\n",
                "\tcomment\n/ comment\nfoo/S po:noun\n1\\/2\n",
                {"1/2", "foo", "foos"}}),
    [](const auto& info) { return info.param.feature; });

// The four inputs are a rule cut off after its strip field, a cross-product mark that is neither Y
// nor N, a count that is not a number, and a condition whose bracket is never closed. Each must be
// refused with a message containing "line".
TEST(AffixRules, MalformedAffixLinesAreReported) {
    for (const std::string aff :
         {"SFX S Y 1\nSFX S 0\n", "SFX S Q 1\n", "SFX S Y x\n", "SFX S Y 1\nSFX S 0 s [ab\n"}) {
        std::string error;
        EXPECT_FALSE(tools::AffixRules::Parse(aff, error)) << aff;
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace quillrun::testing
