/*
 * Checks the dictionary tools from single rules up to whole compiler runs. The first tests call
 * the normaliser, entry filter, source reader, numeral check and drop rules directly, mostly on
 * tables of cases. The CompilerTest ones write small sources into a temporary folder, run the
 * compiler in-process with command-line arguments, then read back the graph, the removal report or
 * the error text. In these runs status 0 comes with a written graph, 1 with an input that cannot
 * be used and 2 with misuse of the options.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/DictionaryCompiler.hpp"
#include "tools/dictionary/DropRules.hpp"
#include "tools/dictionary/EntryFilter.hpp"
#include "tools/dictionary/GraphFile.hpp"
#include "tools/dictionary/RemovalReport.hpp"
#include "tools/dictionary/RomanNumeral.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/Symbols.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::testing {
namespace {

using Strings = std::vector<std::string>;

// One spelling case; word is nullopt when the entry has no card spelling at all. The stream
// operator makes a failing case show its entry.
struct Normalised {
    std::string entry;
    std::optional<std::string> word;
    friend std::ostream& operator<<(std::ostream& os, const Normalised& c) {
        return os << "\"" << c.entry << "\"";
    }
};

class NormaliserTest : public ::testing::TestWithParam<Normalised> {};

TEST_P(NormaliserTest, GivesTheCardSpelling) {
    // Shared by all the cases, so it is built once. The ASSERT below ends a case at once when the
    // normaliser is not ready, so a set-up failure is not mistaken for a wrong spelling.
    static const tools::WordNormaliser normaliser;
    ASSERT_TRUE(normaliser.Ready());
    EXPECT_EQ(normaliser.Normalise(GetParam().entry), GetParam().word) << GetParam().entry;
}

// One character may grow into two (ß to SS, æ to AE), so a result can be longer than its entry. An
// apostrophe, hyphen, space or digit refuses the whole entry and is not stripped: ice-cream gives
// nothing, not ICECREAM. Bytes that are not valid UTF-8 give nothing either.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliserTest,
    ::testing::Values(Normalised{"cat", "CAT"}, Normalised{"été", "ETE"}, Normalised{"garçon", "GARCON"},
                      Normalised{"Mädchen", "MADCHEN"}, Normalised{"Straße", "STRASSE"},
                      Normalised{"Æsir", "AESIR"}, Normalised{"œuvre", "OEUVRE"}, Normalised{"cœur", "COEUR"},
                      Normalised{"naïve", "NAIVE"}, Normalised{"coração", "CORACAO"},
                      Normalised{"perché", "PERCHE"},
                      Normalised{"e\xCC\x81t\xC3\xA9", "ETE"},  // decomposed accent
                      Normalised{"l'homme", std::nullopt}, Normalised{"aujourd’hui", std::nullopt},
                      Normalised{"ice-cream", std::nullopt}, Normalised{"4th", std::nullopt},
                      Normalised{"ice cream", std::nullopt}, Normalised{"", std::nullopt},
                      Normalised{"\xCE\xB1\xCE\xB2", std::nullopt},  // Greek stays Greek
                      Normalised{"\xFF\xFE", std::nullopt}));

// One filter case: kept is the expected answer for entry under the given keepCapitalised setting.
struct Kept {
    std::string entry;
    bool keepCapitalised;
    bool kept;
    friend std::ostream& operator<<(std::ostream& os, const Kept& c) { return os << "\"" << c.entry << "\""; }
};

class EntryFilterTest : public ::testing::TestWithParam<Kept> {};

TEST_P(EntryFilterTest, DropsProperNounsAbbreviationsAndPossessives) {
    tools::EntryFilter filter{GetParam().keepCapitalised};
    EXPECT_EQ(filter.Keep(GetParam().entry), GetParam().kept) << GetParam().entry;
}

// keepCapitalised lets through a leading capital, not a word all in capitals: Haus passes with it,
// while ABC, ÄÖÜ and even the single letter A are dropped. Without it iPhone still passes, as its
// first letter is small; the drop rules tested further down are what call it a proper noun.
INSTANTIATE_TEST_SUITE_P(Cases, EntryFilterTest,
                         ::testing::Values(Kept{"house", false, true}, Kept{"Paris", false, false},
                                           Kept{"Émile", false, false}, Kept{"ABC", false, false},
                                           Kept{"cat's", false, false}, Kept{"cat’s", false, false},
                                           Kept{"Haus", true, true},  // German nouns
                                           Kept{"ABC", true, false}, Kept{"ÄÖÜ", true, false},
                                           Kept{"A", true, false}, Kept{"bzw", true, true},
                                           Kept{"iPhone", false, true}, Kept{"", false, false}));

// Normalise and NormaliseWhole have to give the same answer for any entry, so a change to one of
// them needs the same change in the other.
TEST(WordNormaliser, MemoisedCharactersAgreeWithTheWholeTransform) {
    // A sample of real accented entries, through both paths.
    const tools::WordNormaliser normaliser;
    size_t compared = 0;
    for (const std::string list :
         {"/usr/share/dict/french", "/usr/share/dict/ngerman", "/usr/share/dict/brazilian"}) {
        const auto entries = tools::SourceReader::ReadPlainList(list);
        ASSERT_TRUE(entries) << "scripts/setup.sh installs " << list;
        // Takes entries 0, 97, 194 and so on, which spreads the sample over the whole list.
        for (size_t i = 0; i < entries->size(); i += 97) {
            const auto& entry = (*entries)[i];
            // In UTF-8 an accented letter is made of bytes of 0x80 and above, so an entry without
            // such a byte has no accent to compare.
            if (std::all_of(entry.begin(), entry.end(), [](unsigned char c) { return c < 0x80; }))
                continue;
            EXPECT_EQ(normaliser.Normalise(entry), normaliser.NormaliseWhole(entry)) << entry;
            ++compared;
        }
    }
    // Without this floor the test would also pass on lists that gave no accented entry at all.
    EXPECT_GT(compared, 1000u);
}

TEST(SourceReader, HunspellStemsDropCountCommentsFlagsAndFields) {
    testsupport::TempDir dir;
    // The text opens with a byte order mark ahead of the count, and one line ends in a carriage
    // return; neither may reach the stems. In 1\/2/X the escaped slash belongs to the word and the
    // second one opens the flags, which gives 1/2.
    testsupport::WriteFile(dir.File("x.dic"),
                           "\xEF\xBB\xBF"
                           "5\n"
                           "\tcomment line\n"
                           "/ another comment\n"
                           "maison/S po:nom\n"
                           "chat\n"
                           "1\\/2/X\n"
                           "aller/AB\tst:aller\r\n"
                           "\n");
    EXPECT_EQ(tools::SourceReader::ReadHunspellStems(dir.File("x.dic")),
              (Strings{"maison", "chat", "1/2", "aller"}));
    // A file that cannot be read gives nullopt and not an empty list, so a caller can tell it from
    // a dictionary without stems.
    EXPECT_EQ(tools::SourceReader::ReadHunspellStems(dir.File("missing.dic")), std::nullopt);
}

struct Numeral {
    std::string word;
    bool numeral;
};

TEST(RomanNumeral, OnlyTheStandardFormIsANumeral) {
    // DID, CIVIL, LIVID and DICI are made of numeral letters but break the subtractive form.
    for (const auto& [word, numeral] :
         std::vector<Numeral>{{"XIV", true},    {"CCCL", true},  {"CDXL", true},   {"MIX", true},
                              {"MCMXCIX", true}, {"MMMCMXCIX", true}, {"VIII", true}, {"DID", false},
                              {"CIVIL", false}, {"LIVID", false}, {"DICI", false},  {"MILLE", false},
                              {"IIII", false},  {"IC", false},    {"VX", false},    {"MMMM", false},
                              {"XM", false},    {"", false}}) {
        EXPECT_EQ(tools::IsRomanNumeral(word), numeral) << word;
    }
}

// One case for the drop rules: rule is the one expected to remove the entry, or nullopt when the
// entry stays. An origin of {} gives the rules nothing beyond the spelling.
struct Judged {
    std::string entry;
    tools::EntryOrigin origin;
    bool keepCapitalised;
    std::optional<tools::DropRule> rule;
    friend std::ostream& operator<<(std::ostream& os, const Judged& c) { return os << "\"" << c.entry << "\""; }
};

class JudgeEntryTest : public ::testing::TestWithParam<Judged> {};

TEST_P(JudgeEntryTest, TheSourcesOwnMarksName) {
    static const tools::WordNormaliser normaliser;
    // The rules are made anew for each case because keepCapitalised is set on them; the normaliser
    // is shared.
    tools::DropRules rules(normaliser);
    rules.keepCapitalised = GetParam().keepCapitalised;
    const auto judged = rules.JudgeEntry(GetParam().entry, GetParam().origin);
    // A judgement carries more than the rule, but only its first part, the rule, is compared here.
    EXPECT_EQ(judged ? std::optional(judged->first) : std::nullopt, GetParam().rule);
}

using tools::DropRule;
// Capitals inside a word do not all mean the same: CFOs and GmbH are abbreviations, DeForest is a
// proper noun, kWh and NaCl are symbols. The origin can also condemn an entry in small letters:
// xiv goes because it comes from XIV, and kmol goes with an origin of mol, although mol itself
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeEntryTest,
    ::testing::Values(
        Judged{"house", {}, false, std::nullopt}, Judged{"Paris", {}, false, DropRule::ProperNoun},
        Judged{"Haus", {}, true, std::nullopt},  // German nouns
        Judged{"Grad", {}, true, std::nullopt},  // a degree, not gigaradians
        Judged{"ATM", {}, false, DropRule::Abbreviation}, Judged{"CFOs", {}, false, DropRule::Abbreviation},
        Judged{"acc.", {}, false, DropRule::Abbreviation}, Judged{"AfD", {}, true, DropRule::Abbreviation},
        Judged{"DeForest", {}, false, DropRule::ProperNoun}, Judged{"iPhone", {}, false, DropRule::ProperNoun},
        Judged{"GmbH", {}, true, DropRule::Abbreviation}, Judged{"kWh", {}, false, DropRule::Symbol},
        Judged{"MHz", {}, true, DropRule::Symbol}, Judged{"cBq", {}, false, DropRule::Symbol},
        Judged{"NaCl", {}, true, DropRule::Symbol}, Judged{"mol", {}, false, std::nullopt},
        Judged{"bar", {}, false, std::nullopt},
        Judged{"adsl", {"ADSL", "Initialism of Asymmetric Digital Subscriber Line", false}, false,
               DropRule::Abbreviation},
        Judged{"xiv", {"XIV", "po:nbro is:epi", false}, false, DropRule::Numeral},
        Judged{"kmol", {"mol", "po:nom is:fem", true}, false, DropRule::Symbol},
        Judged{"maison", {"maison", "po:nom is:fem", false}, false, std::nullopt}));

class CompilerTest : public ::testing::Test {
protected:
    // Empties both streams first, so the text a test checks belongs to the latest run alone.
    int Run(const Strings& args) {
        out_.str("");
        err_.str("");
        return tools::DictionaryCompiler::Run(args, out_, err_);
    }
    // Writes a source file and returns its full path, ready to pass as an argument. Calls for
    // h.aff and h.dic ignore the result, because the hunspell options take the shared path without
    // an extension.
    std::string List(const std::string& name, const std::string& text) {
        testsupport::WriteFile(dir_.File(name), text);
        return dir_.File(name);
    }

    testsupport::TempDir dir_;
    std::ostringstream out_, err_;
};

// Follows eight entries down to four words: Chat goes for its capital, the second chat and the
// second été are duplicates, and an is too short for the default minimum length. The order is that
// of the card spellings, so ETE stands between CHAT and ZEBRE. The summary counts entries before
// any are dropped.
TEST_F(CompilerTest, MergesSourcesSortedWithoutDuplicates) {
    const auto a = List("a.txt", "zèbre\nchat\nChat\nété\n");
    const auto b = List("b.txt", "chat\nabri\nété\nan\n");
    ASSERT_EQ(Run({"--output", dir_.File("g"), "--list", a, "--list", b}), 0) << err_.str();
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("g")), (Strings{"ABRI", "CHAT", "ETE", "ZEBRE"}));
    EXPECT_NE(out_.str().find("4 words from 8 entries"), std::string::npos) << out_.str();
}

// The first run has to come first, since its graph is the input of --within in the second. LICORNE
// is missing from that graph and so from the result.
TEST_F(CompilerTest, WithinKeepsOnlyWordsOfAnotherGraph) {
    const auto main = List("main.txt", "chat\nchien\nmaison\n");
    const auto usual = List("usual.dic", "3\nchat/S\nmaison\nlicorne/S\n");
    ASSERT_EQ(Run({"--output", dir_.File("main"), "--list", main}), 0) << err_.str();
    ASSERT_EQ(Run({"--output", dir_.File("usual"), "--within", dir_.File("main"), "--stems", usual}), 0);
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("usual")), (Strings{"CHAT", "MAISON"}));
}

// HAUS is in both graphs: the first run takes it from haus, and the second may use Haus as well
// but still writes it once. ABC stays out even with --keep-capitalised and a minimum length of 1,
// so its capitals drop it and not its length.
TEST_F(CompilerTest, CapitalisedEntriesStayOnlyWhenAsked) {
    const auto list = List("de.txt", "Haus\nhaus\nABC\ngehen\n");
    ASSERT_EQ(Run({"--output", dir_.File("en"), "--list", list}), 0);
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("en")), (Strings{"GEHEN", "HAUS"}));
    ASSERT_EQ(Run({"--output", dir_.File("de"), "--keep-capitalised", "--min-length", "1", "--list", list}),
              0);
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("de")), (Strings{"GEHEN", "HAUS"}));
}

TEST_F(CompilerTest, HunspellFormsJoinTheListWithinTheLongestForm) {
    const auto list = List("l.txt", "chat\nchats\nbzw\n");
    // Flag S adds s and flag X adds issimement to any stem. From long/SX come LONG, LONGS and the
    // 14-letter LONGISSIMEMENT. The limit of 6 used below includes its own value, as the
    // six-letter CHIENS stays.
    List("h.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\nSFX X Y 1\nSFX X 0 issimement .\n");
    List("h.dic", "3\nchien/S\nété/S\nlong/SX\nParis/S\n");
    const auto except = List("rejected.txt", "bzw\n");
    ASSERT_EQ(Run({"--output", dir_.File("g"), "--longest-form", "6", "--except", except, "--list", list,
                   "--hunspell", dir_.File("h")}),
              0)
        << err_.str();
    // LONGISSIMEMENT is longer than 6; PARIS is a proper noun; bzw was rejected.
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("g")),
              (Strings{"CHAT", "CHATS", "CHIEN", "CHIENS", "ETE", "ETES", "LONG", "LONGS"}));
}

TEST_F(CompilerTest, FormsOnlyBeforeAHyphenatedPronounAreLeftOut) {
    // alegamo exists only in alegamo-nos; amamo-nos has amamos beside it, and ama stands alone.
    const auto list = List("l.txt", "alegamo\nama\nguarda\n");
    // Flag N turns a final s into -nos and adds -chuva after a final a. So alegamos gives
    // alegamo-nos, and the bare alegamo of the list is dropped because nos is among the pronouns
    // passed below. From guarda comes guarda-chuva, but chuva is not one of them, so GUARDA stays.
    List("h.aff", "SET UTF-8\nSFX N Y 2\nSFX N s -nos s\nSFX N 0 -chuva a\n");
    List("h.dic", "2\nalegamos/N\nguarda/N\nama\n");
    ASSERT_EQ(Run({"--output", dir_.File("g"), "--drop-before-hyphen", "nos,lo", "--list", list, "--hunspell",
                   dir_.File("h")}),
              0)
        << err_.str();
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("g")), (Strings{"ALEGAMOS", "AMA", "GUARDA"}));
}

TEST_F(CompilerTest, RulesDropWhatTheyNameAndTheReportSaysWhy) {
    // ram beside RAM stays as a common word; atm beside ATM goes; a keep line spares aft and mix;
    // an offensive stem takes its forms with it, from every source; our own lists outrank the
    // common words (mol).
    const auto list = List("l.txt",
                           "ram\nRAM\natm\nATM\naft\nAFT\nacc\nacc.\nbldg\ncwm\nxiv\nmix\nlivid\nParis\n"
                           "kWh\nmol\ncat\nslurs\nslur\n");
    List("h.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    List("h.dic", "2\nslur/S\ndog/S\n");
    const auto common = List("common.txt", "ram\ncat\nmol\n");
    const auto symbols = List("symbols.txt", "mol\n");
    // The offensive list may be JSON, as here, or plain text, as in the next test. An item of two
    // words matches no entry and is not an error.
    const auto offensive = List("off.json", R"(["slur", "two words"])");
    // A keep line names a word, in either case, and the one rule it is spared from.
    const auto keep = List("keep.txt", "# spared\naft abbreviation\nCWM abbreviation\nmix numeral\n");
    const auto own = List("abbr.txt", "livid  # not really, but a table entry\n");
    // A tab separates the added word from its source. WIFI stands in no other input, so it enters
    // the graph through this table alone.
    const auto added = List("added.tsv", "# word, source\nwifi\tCollins: wifi\n");
    // The vowel list is what catches BLDG and CWM, which hold none of its letters; only CWM has a
    // keep line.
    ASSERT_EQ(Run({"--output", dir_.File("g"), "--report", dir_.File("removed.tsv"), "--vowels", "AEIOUY",
                   "--common", common, "--offensive", offensive, "--keep", keep, "--abbreviations", own, "--symbols",
                   symbols, "--add", added, "--list", list, "--hunspell", dir_.File("h")}),
              0)
        << err_.str();
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("g")),
              (Strings{"AFT", "CAT", "CWM", "DOG", "DOGS", "MIX", "RAM", "WIFI"}));
    const auto report = tools::RemovalReport::Read(dir_.File("removed.tsv"));
    ASSERT_TRUE(report);
    // Words are reported in card spelling and once each, even SLURS, which comes from the list and
    // from the dictionary. RAM is absent although its entry in capitals was refused, because ram
    // put the word in the graph.
    EXPECT_EQ(*report, (tools::RemovalReport::Sections{{"abbreviation", {"ACC", "ATM", "BLDG", "LIVID"}},
                                                        {"numeral", {"XIV"}},
                                                        {"proper-noun", {"PARIS"}},
                                                        {"offensive", {"SLUR", "SLURS"}},
                                                        {"symbol", {"KWH", "MOL"}},
                                                        {"added", {"WIFI"}}}));
}

// The dictionary given here only spreads an offensive stem over its forms: slur with flag S gives
// slurs, which removes that entry from the list. Its cat/S brings in neither CAT nor CATS.
TEST_F(CompilerTest, OffensiveFormsComeFromADictionaryThatAddsNoWord) {
    const auto list = List("l.txt", "slurs\ndog\n");
    List("h.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    List("h.dic", "2\nslur/S\ncat/S\n");
    const auto offensive = List("off.txt", "slur\n");
    ASSERT_EQ(Run({"--output", dir_.File("g"), "--offensive", offensive, "--offensive-forms", dir_.File("h"), "--list",
                   list}),
              0)
        << err_.str();
    EXPECT_EQ(tools::GraphFile::Read(dir_.File("g")), (Strings{"DOG"}));
}

// Each table breaks its own format: a keep line with an unknown rule, an added word without a
// source, JSON that is not a list, and a file that does not exist. All give 1 and leave no graph
// behind. The vowels in small letters are a bad option value, hence 2.
TEST_F(CompilerTest, BadRuleTablesAreRefused) {
    const auto list = List("l.txt", "chat\n");
    const auto badKeep = List("keep.txt", "chat sometimes\n");
    const auto badAdd = List("add.tsv", "wifi\n");
    const auto badJson = List("off.json", "{\"not\": \"a list\"}");
    for (const Strings& args : {Strings{"--keep", badKeep}, Strings{"--add", badAdd}, Strings{"--offensive", badJson},
                                Strings{"--offensive", dir_.File("missing.json")}}) {
        Strings all = {"--output", dir_.File("g"), "--list", list};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_EQ(Run(all), 1) << args[1];
        EXPECT_FALSE(std::filesystem::exists(dir_.File("g")));
    }
    EXPECT_EQ(Run({"--output", dir_.File("g"), "--vowels", "aeiou", "--list", list}), 2);
}

// The misuses are, in order: no arguments, no output, no source, an option without its value, an
// unknown option and a length that is not a number. Well-formed options that point to a missing
// source give 1 instead.
TEST_F(CompilerTest, MisuseExitsWithTwoAndOneLine) {
    const auto list = List("l.txt", "chat\n");
    for (const Strings& args :
         {Strings{}, Strings{"--list", list}, Strings{"--output", dir_.File("g")},
          Strings{"--output", dir_.File("g"), "--list"}, Strings{"--output", dir_.File("g"), "--bogus", list},
          Strings{"--output", dir_.File("g"), "--min-length", "x", "--list", list}}) {
        EXPECT_EQ(Run(args), 2);
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(Run({"--output", dir_.File("g"), "--list", dir_.File("missing.txt")}), 1);
    EXPECT_EQ(Run({"--output", dir_.File("g"), "--hunspell", dir_.File("missing")}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("g")));
}

}  // namespace
}  // namespace quillrun::testing
