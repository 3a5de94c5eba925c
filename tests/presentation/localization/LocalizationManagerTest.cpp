/*
 * Exercises text lookup by feeding small JSON translation files through the static calls of
 * LocalizationManager. A fixture writes the files into a temporary folder, makes that folder the
 * resource root and sets a language override. Lookups then choose a document from the override, or
 * from an explicit language argument, and turn its tokens into numbered placeholders. The
 * override, the roots and the locale query are static settings that outlive a test, so whatever
 * sets them also has to undo them. Further tests cover the table of registered cultures and the
 * interpolation helper without the fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/StringExtension.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

// Lookups against a small hand-made document, so each case shows one rule.
class LocalizationTest : public ::testing::Test {
protected:
    // The manager member is built before this runs, so the tests depend on documents being read at
    // the first lookup rather than at construction.
    void SetUp() override {
        testsupport::WriteFile(dir.Path() / "Translations" / "fr.json", R"({
            "common": {
                "points-format": "%d pts",
                "level": { "0": "Niveau" },
                "mixed": "%d cartes en %li coups",
                "bracket": "Touche [le mot] pour %d points",
                "nothing": "Rien ici",
                "upper": "été à l'île"
            }
        })");
        engine::Resources::SetRoots({dir.Path().string()});
        // No fr-CA.json is written: a lookup works only if this culture shares the document of
        // "fr".
        LocalizationManager::SetLanguageOverride("fr-CA");
    }
    void TearDown() override {
        // Without these two calls the next test would start with this one's language and folder.
        LocalizationManager::SetLanguageOverride("");
        engine::Resources::Reset();
    }
    // GoogleTest builds a new fixture object for each test, so neither files nor loaded documents
    // carry over from one case to the next.
    testsupport::TempDir dir;
    LocalizationManager manager;  // not on an object: a table of its own, looked up directly
};

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct LookupCase {
    const char* name;
    const char* path;
    const char* expected;
};

class LookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

// Numbers follow the position of a token in the text, not its kind: in "Touche [le mot] pour %d
// points" the whole bracket run becomes {0} and %d becomes {1}.
TEST_P(LookupTest, ConvertsTokensToPositionalPlaceholders) {
    EXPECT_EQ(LocalizationManager::GetString(GetParam().path), GetParam().expected);
}

// The walk stops at the last key for MissingLeaf and at the first for MissingGroup; both give the
// same fixed text instead of throwing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(LookupCase{"NumericMemberName", "common.level.0", "Niveau"},
                      LookupCase{"DecimalThenLong", "common.mixed", "{0} cartes en {1} coups"},
                      LookupCase{"BracketRunThenDecimal", "common.bracket", "Touche {0} pour {1} points"},
                      LookupCase{"MissingLeaf", "common.absent", "missing translation"},
                      LookupCase{"MissingGroup", "nowhere.at.all", "missing translation"},
                      LookupCase{"EmptyPath", "", "missing translation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, CanadianFrenchReadsTheFrenchFile) {
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguage(false), "fr");
    EXPECT_EQ(LocalizationManager::GetString("common.points-format"), "{0} pts");
    EXPECT_EQ(LocalizationManager::GetString("common.points-format", "fr-CA"), "{0} pts");
}

// Brazilian players read their own file, not the one the other Portuguese cultures share.
TEST_F(LocalizationTest, ACultureWithItsOwnFileReadsItAndItsNeighboursTheLanguageFile) {
    testsupport::WriteFile(dir.Path() / "Translations" / "pt.json",
                           R"({"common": {"rank": "A tua posição"}})");
    testsupport::WriteFile(dir.Path() / "Translations" / "pt-BR.json",
                           R"({"common": {"rank": "Sua posição"}})");
    testsupport::WriteFile(dir.Path() / "Translations" / "pt-PT.json",
                           R"({"common": {"rank": "A sua posição"}})");
    // The same manager serves every pair, so the document must be chosen anew from the override at
    // each lookup. pt-AO has no file of its own and reads pt.json.
    for (auto [culture, expected] : {std::pair{"pt-BR", "Sua posição"}, std::pair{"pt-PT", "A sua posição"},
                                     std::pair{"pt-AO", "A tua posição"}, std::pair{"pt", "A tua posição"}}) {
        LocalizationManager::SetLanguageOverride(culture);
        EXPECT_EQ(LocalizationManager::GetString("common.rank"), expected) << culture;
    }
    // The override differs from the argument on purpose: if the argument were ignored, the result
    // would be "Sua posição".
    LocalizationManager::SetLanguageOverride("pt-BR");
    EXPECT_EQ(LocalizationManager::GetString("common.rank", "pt"), "A tua posição")
        << "an explicit language wins";
}

// An unregistered language gives a fixed text instead of an exception, and that text passes
// through the upper-casing like any other. The closing loop proves that no other language was
// loaded as a fallback.
TEST_F(LocalizationTest, UnregisteredLanguageIsMissingForEveryKeyAndReadsNothing) {
    LocalizationManager::SetLanguageOverride("ja-JP");
    EXPECT_EQ(LocalizationManager::GetString("common.points-format"), "language missing");
    EXPECT_EQ(LocalizationManager::GetUpperString("common.level.0"), "LANGUAGE MISSING");
    EXPECT_EQ(LocalizationManager::GetStringInsideBracketValue("common.bracket"), "language missing");
    for (const auto& [culture, document] : manager.Translations) {
        EXPECT_FALSE(document->IsLoaded()) << culture;
    }
}

// The value is what stands between the brackets, without them. It has to come from the raw text,
// since the normal lookup replaces the whole run with a placeholder. A text without brackets gives
// an empty string, not an error.
TEST_F(LocalizationTest, BracketValue) {
    EXPECT_EQ(LocalizationManager::GetStringInsideBracketValue("common.bracket"), "le mot");
    EXPECT_EQ(LocalizationManager::GetStringInsideBracketValue("common.nothing"), "");
}

// An absent key gives a fixed text, but a path that disagrees with the shape of the document
// throws: "points-format" is a text with nothing below it, and "level" is a group, not a text.
TEST_F(LocalizationTest, WalkErrors) {
    EXPECT_THROW(LocalizationManager::GetString("common.points-format.more"), std::exception)
        << "a key below a text leaf";
    EXPECT_THROW(LocalizationManager::GetString("common.level"), std::exception) << "a key ending on a group";
    try {
        // This overload takes keys that are already split and the node to start from. The message
        // is compared as well, so that some other exception can't pass for this one.
        LocalizationManager::GetString(std::vector<std::string>{}, nlohmann::json::object());
        FAIL() << "an empty walk must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "invalid path");
    }
}

// Accented letters take several bytes in UTF-8, so casing byte by byte would miss them. The
// culture matters too: Turkish turns "i" into a dotted capital, English into a plain "I".
TEST_F(LocalizationTest, UpperCasingFollowsTheCulture) {
    EXPECT_EQ(LocalizationManager::GetUpperString("common.upper"), "ÉTÉ À L'ÎLE");
    EXPECT_EQ(LocalizationManager::ToUpper("istanbul", "tr-TR"), "İSTANBUL");
    EXPECT_EQ(LocalizationManager::ToUpper("istanbul", "en-GB"), "ISTANBUL");
}

// No de.json is written. German is registered, so the lookup throws instead of answering "language
// missing".
TEST_F(LocalizationTest, MissingDocumentFailsEveryLookupInThatLanguage) {
    EXPECT_THROW(LocalizationManager::GetString("common.play", "de"), std::exception);
    EXPECT_THROW(LocalizationManager::GetString("common.play", "de-AT"), std::exception)
        << "failure remembered";
    EXPECT_EQ(LocalizationManager::GetString("common.level.0", "fr"), "Niveau")
        << "other languages unaffected";
}

// Culture and count together form the test's name, so no pair may appear twice.
struct PluralCase {
    const char* culture;
    long long count;
    const char* expected;
};

// Each language's own rules choose the form: French and Brazilian 0 is singular, English and
// European Portuguese 0 plural, and French writes a million with "de".
class PluralTest : public LocalizationTest, public ::testing::WithParamInterface<PluralCase> {
protected:
    // The base runs first because it sets the roots and the override. It also writes fr.json,
    // which is replaced here before any lookup has loaded it, so the "common" texts don't exist in
    // these cases.
    void SetUp() override {
        LocalizationTest::SetUp();
        testsupport::WriteFile(dir.Path() / "Translations" / "fr.json", R"({"game": {
            "words": {"one": "%d mot", "many": "%d de mots", "other": "%d mots"}}})");
        testsupport::WriteFile(dir.Path() / "Translations" / "en.json", R"({"game": {
            "words": {"one": "%d word", "other": "%d words"}}})");
        testsupport::WriteFile(dir.Path() / "Translations" / "pt-BR.json", R"({"game": {
            "words": {"one": "%d palavra", "other": "%d palavras"}}})");
        testsupport::WriteFile(dir.Path() / "Translations" / "pt-PT.json", R"({"game": {
            "words": {"one": "%d palavra", "other": "%d palavras"}}})");
    }
};

// The count both picks the form and fills its placeholder. For French, 1000000 picks "many", "%d
// de mots" becomes "{0} de mots", and the result is "1000000 de mots", without digit grouping.
TEST_P(PluralTest, TheLanguagesRulesChooseTheForm) {
    LocalizationManager::SetLanguageOverride(GetParam().culture);
    EXPECT_EQ(LocalizationManager::GetCountString("game.words", GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PluralTest,
                         ::testing::Values(PluralCase{"en-GB", 1, "1 word"}, PluralCase{"en-GB", 0, "0 words"},
                                           PluralCase{"en-GB", 21, "21 words"}, PluralCase{"fr-FR", 0, "0 mot"},
                                           PluralCase{"fr-FR", 1, "1 mot"}, PluralCase{"fr-FR", 2, "2 mots"},
                                           PluralCase{"fr-FR", 1000000, "1000000 de mots"},
                                           PluralCase{"pt-BR", 0, "0 palavra"}, PluralCase{"pt-PT", 0, "0 palavras"},
                                           PluralCase{"pt-PT", 1, "1 palavra"},
                                           // Portuguese's "many" is not in the group: "other" serves it.
                                           PluralCase{"pt-PT", 1000000, "1000000 palavras"}),
                         [](const auto& info) {
                             // GoogleTest accepts no hyphen in a name, so "pt-BR" with 0 becomes
                             // "pt_BR_0".
                             std::string name = std::string(info.param.culture) + "_" +
                                                std::to_string(info.param.count);
                             for (auto& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

// GetPluralString leaves the placeholder in the text, while GetCountString fills it in. To count
// as a plural group, an object needs an "other" member and no member that isn't a plural category:
// {"one"} fails the first rule, {"0", "other"} the second.
TEST_F(LocalizationTest, APlainTextServesEveryCountAndAPluralGroupIsNoPlainText) {
    EXPECT_EQ(LocalizationManager::GetPluralString("common.points-format", 1), "{0} pts");
    EXPECT_EQ(LocalizationManager::GetCountString("common.points-format", 7), "7 pts");
    EXPECT_EQ(LocalizationManager::GetCountString("common.absent", 7), "missing translation");
    EXPECT_THROW(LocalizationManager::GetPluralString("common.level", 1), std::exception)
        << "a group whose members are no plural categories";
    EXPECT_TRUE(LocalizationManager::IsPluralGroup(nlohmann::json::parse(R"({"one": "a", "other": "b"})")));
    EXPECT_FALSE(LocalizationManager::IsPluralGroup(nlohmann::json::parse(R"({"one": "a"})")));
    EXPECT_FALSE(LocalizationManager::IsPluralGroup(nlohmann::json::parse(R"({"0": "a", "other": "b"})")));
}

TEST(LocalizationRegistrationTest, NeutralLanguagesShareOneDocumentAndPortugueseKeepsItsOwnFiles) {
    LocalizationManager manager;
    auto& t = manager.Translations;
    for (const char* name : {"en", "en-GB", "en-US", "fr", "fr-CA", "fr-FR", "it", "es", "es-MX", "de",
                             "de-AT", "pt", "pt-BR", "pt-PT"}) {
        ASSERT_TRUE(t.contains(name)) << name;
    }
    // The map holds pointers, so equality here means one shared document object, not two with the
    // same content.
    EXPECT_EQ(t.at("en-GB"), t.at("en"));
    EXPECT_EQ(t.at("fr-CA")->FileName(), "fr");
    EXPECT_EQ(t.at("pt-BR")->FileName(), "pt-BR");
    EXPECT_EQ(t.at("pt-PT")->FileName(), "pt-PT");
    EXPECT_EQ(t.at("pt")->FileName(), "pt");
    EXPECT_FALSE(t.contains("ja"));
    EXPECT_FALSE(t.contains("nl"));
}

// The constructor has already registered pt-BR, so a second registration ends the process. The
// block runs in a child process whose error output is matched against the pattern, which is why
// the log echo is turned on inside it.
TEST(LocalizationRegistrationDeathTest, RegisteringACultureTwiceStops) {
    LocalizationManager manager;
    EXPECT_DEATH(
        {
            engine::Log::SetEcho(true);
            manager.AddSpecificLanguage("pt-BR");
        },
        "registered once");
}

// A culture such as de-CH is cut to its language, and a query without an answer gives "en". An
// exception from the query is passed on to the caller, not replaced by "en".
TEST(LocalizationLocaleTest, LanguageWithoutCountryAsksTheLocaleQuery) {
    LocalizationManager::SetLocaleQuery([] { return std::optional<std::string>("de-CH"); });
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguageWithoutCountry(), "de");
    LocalizationManager::SetLocaleQuery([] { return std::optional<std::string>(); });
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguageWithoutCountry(), "en");
    LocalizationManager::SetLocaleQuery(
        []() -> std::optional<std::string> { throw std::runtime_error("no JNI"); });
    EXPECT_THROW(LocalizationManager::GetSystemIsoLanguageWithoutCountry(), std::runtime_error);
    // Clears the throwing query, which would otherwise stay in place for later tests.
    LocalizationManager::SetLocaleQuery({});
}

// The first call ends at {1}, yet the next starts again at {0}. A placeholder already in the text
// is left alone, and so is "[c", which has no closing bracket.
TEST(StringExtensionTest, CounterStartsAtZeroOnEachCall) {
    const std::string pattern = LocalizationManager::kIdentifiersPattern;
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("%@ et %@", pattern), "{0} et {1}");
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("%d", pattern), "{0}");
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("déjà {0} prêt", pattern), "déjà {0} prêt");
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("[a] [b]\n[c", pattern), "{0} {1}\n[c")
        << "shortest bracket runs, on one line";
}

}  // namespace
}  // namespace quillrun
