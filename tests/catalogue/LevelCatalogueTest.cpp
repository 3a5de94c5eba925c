/*
 * Feeds JSON text to the catalogue parser and checks either the stages it returns or the error it
 * reports. Document wraps a level body in one valid stage, so a case can alter a single detail and
 * blame the result on it. A refused text must give both a message naming the problem and a log
 * line. The last test covers the layer above, which swaps an unusable text for the shipped
 * catalogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"

namespace {

using quillrun::LevelCatalogue;

// One valid stage around a level body, so each case changes one thing.
std::string Document(const std::string& level, const std::string& stageExtra = "") {
    // The level text goes between the brackets as it is, so a caller can pass several levels
    // joined by commas. stageExtra follows the closing bracket of Levels and must bring its own
    // leading comma.
    return R"([{"Id":"S1","FreeCoinCount":50,"Name":{"en":"One","en_GB":"One","fr":"Un"},)"
           R"("Theme":{"BackgroundColor":"#fff6d6","GameColor":"#e0a100"}, "Levels":[)" +
           level + "]" + stageExtra + "}]";
}

const std::string kLevel =
    R"({"Id":"L0","Index":0,"CardCount":30,"LetterCount":4,"LineCount":3,"TargetScore":1000,"CoinReward":10})";

TEST(LevelCatalogue, ReadsAStage) {
    auto result = LevelCatalogue::Parse(Document(kLevel));
    // Stops the test on failure, so Value is not asked of a result that holds an error.
    ASSERT_TRUE(result.Ok()) << result.Error();
    const auto& stage = result.Value().at(0);
    EXPECT_EQ(stage.FreeCoinCount, 50);
    EXPECT_EQ(stage.Name.fr, "Un");
    EXPECT_EQ(stage.Theme.BackgroundColor, "#fff6d6");
    EXPECT_EQ(stage.Theme.GameColor, "#e0a100");
    EXPECT_EQ(stage.Levels.at(0).TargetScore, 1000);
    // kLevel has no Modifiers object, so this shows that an absent one reads as zeros.
    EXPECT_EQ(stage.Levels.at(0).Modifiers.Bomb, 0);
}

struct BindCase {
    const char* name;
    std::string level;
    int target;
    int bombs;
    friend void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }
};

class LevelBinding : public ::testing::TestWithParam<BindCase> {};

TEST_P(LevelBinding, MatchesNamesIgnoringCaseOnly) {
    auto result = LevelCatalogue::Parse(Document(GetParam().level));
    ASSERT_TRUE(result.Ok()) << result.Error();
    const auto& level = result.Value().at(0).Levels.at(0);
    EXPECT_EQ(level.TargetScore, GetParam().target);
    EXPECT_EQ(level.Modifiers.Bomb, GetParam().bombs);
}

// Only letter case is forgiven: "Target_Score" is taken as an unknown key and the target stays 0.
// The same matching holds inside the nested modifiers. An unknown key is skipped along with its
// whole value, here an array holding an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelBinding,
    ::testing::Values(
        BindCase{"Exact", R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"TargetScore":900})", 900, 0},
        BindCase{"Lower", R"({"id":"L0","index":0,"lettercount":4,"linecount":3,"targetscore":900})", 900, 0},
        BindCase{"Upper", R"({"ID":"L0","INDEX":0,"LETTERCOUNT":4,"LINECOUNT":3,"TARGETSCORE":900})", 900, 0},
        BindCase{"Underscore", R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"Target_Score":900})", 0,
                 0},
        BindCase{"NestedCase",
                 R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"modifiers":{"BOMB":2,"unknown":1}})",
                 0, 2},
        BindCase{"Unknown",
                 R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"Shiny":[{}],"TargetScore":5})", 5,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The stage also leaves out Name and FreeCoinCount, so it shows in passing that neither is
// required.
TEST(LevelCatalogue, ThemeIsBuiltFromArgumentNamesIgnoringCase) {
    auto result = LevelCatalogue::Parse(
        R"([{"Id":"S","Theme":{"backgroundcolor":"#111111","GAMECOLOR":"#222222"},"Levels":[)" + kLevel +
        "]}]");
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value()[0].Theme.BackgroundColor, "#111111");
    EXPECT_EQ(result.Value()[0].Theme.GameColor, "#222222");
}

// Holds a complete document rather than a level body, because some cases break the root or the
// stage. errorContains is just a part of the expected message.
struct BadCase {
    const char* name;
    std::string document;
    const char* errorContains;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadCatalogue : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCatalogue, IsRefusedWithAMessageAndALogLine) {
    // The second argument names the source of the text and comes back in the log prefix checked
    // below.
    auto result = LevelCatalogue::Parse(GetParam().document, "cache");
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find(GetParam().errorContains), std::string::npos) << result.Error();
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Catalogue: cache: "));
}

// Must stay below kLevel: constants in one source file are initialised from top to bottom, and
// this one reads kLevel.
const std::string kTwoLevels = kLevel + "," + R"({"Id":"L1","Index":1,"LetterCount":4,"LineCount":3})";

// Truncated stops after 90 characters, inside the key of the background colour. Garbage passes its
// length of 10, since its zero bytes would otherwise end the string early. 4294967296 is 2^32 and
// would wrap to 0 if cut to 32 bits. IndexAcrossStages strips the outer brackets to append a
// stage; two levels come before it, so position 2 is expected where the text says 0. HugeDeck adds
// up to 4000000000, beyond a 32-bit int, so the sum must not wrap below the limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogue,
    ::testing::Values(
        BadCase{"Empty", "", "not JSON"}, BadCase{"ErrorPage", "<html>404 Not Found</html>", "not JSON"},
        BadCase{"Truncated", Document(kLevel).substr(0, 90), "not JSON"},
        BadCase{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not JSON"},
        BadCase{"RootObject", R"({"Levels":[]})", "expected an array"},
        BadCase{"NoStages", "[]", "no stages"}, BadCase{"StageNotObject", "[1]", "[0]: expected an object"},
        BadCase{"NoLevels", R"([{"Id":"S1","Levels":[]}])", "has no levels"},
        BadCase{"LevelsAbsent", R"([{"Id":"S1"}])", "has no levels"},
        BadCase{"LevelsNotArray", R"([{"Id":"S1","Levels":{}}])", "[0].Levels: expected an array"},
        BadCase{"WrongType", Document(R"({"Id":"L0","Index":0,"LetterCount":"four","LineCount":3})"),
                "[0].Levels[0].LetterCount: expected a 32-bit integer, got a string"},
        BadCase{"HugeNumber",
                Document(R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"CardCount":1e300})"),
                "CardCount: expected a 32-bit integer"},
        BadCase{"Overflow",
                Document(R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"TargetScore":4294967296})"),
                "TargetScore: expected a 32-bit integer"},
        BadCase{"NameNotObject", R"([{"Id":"S1","Name":"One","Levels":[)" + kLevel + "]}]",
                "[0].Name: expected an object"},
        BadCase{"IndexGap", Document(kLevel + "," + R"({"Id":"L2","Index":2,"LetterCount":4,"LineCount":3})"),
                "Index: 2 where the level's position is 1"},
        BadCase{"IndexAcrossStages",
                "[" + Document(kTwoLevels).substr(1, Document(kTwoLevels).size() - 2) + "," +
                    R"({"Id":"S2","Levels":[{"Id":"L9","Index":0,"LetterCount":4,"LineCount":3}]}])",
                "[1].Levels[0].Index: 0 where the level's position is 2"},
        BadCase{"RepeatedLevelId",
                Document(kLevel + "," + R"({"Id":"L0","Index":1,"LetterCount":4,"LineCount":3})"),
                "repeated level id \"L0\""},
        BadCase{"MissingLevelId", Document(R"({"Index":0,"LetterCount":4,"LineCount":3})"),
                "empty or repeated level id"},
        BadCase{"NoLetters", Document(R"({"Id":"L0","Index":0,"LineCount":3})"),
                "LetterCount: 0 outside 3..10"},
        BadCase{"TooManyLetters", Document(R"({"Id":"L0","Index":0,"LetterCount":11,"LineCount":3})"),
                "LetterCount: 11 outside 3..10"},
        BadCase{"NoRows", Document(R"({"Id":"L0","Index":0,"LetterCount":4})"), "LineCount: 0 outside"},
        BadCase{"NegativeCards",
                Document(R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"CardCount":-1})"),
                "negative card count"},
        BadCase{"HugeDeck",
                Document(R"({"Id":"L0","Index":0,"LetterCount":4,"LineCount":3,"CardCount":2000000000,)"
                         R"("Modifiers":{"Bomb":2000000000}})"),
                "more than 1000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCatalogue, UnreadableTextFallsBackToTheShippedCatalogue) {
    // Loaded first as the yardstick: the fallback is recognised by having the same number of
    // stages.
    auto shipped = LevelCatalogue::LoadShipped();
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();

    for (std::string text : {std::string(), std::string("{\"truncated\":"), std::string("[]")}) {
        // Clears lines from earlier rounds and tests, which would otherwise answer the log check
        // below.
        engine::Log::Reset();
        auto result = LevelCatalogue::ParseOrShipped(text);
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_EQ(result.Value().size(), shipped.Value().size()) << text;
        // An empty text falls back silently, while a broken one or one without stages also logs an
        // error.
        EXPECT_EQ(engine::Log::Contains(engine::Log::Level::Error, "using the shipped catalogue"),
                  !text.empty());
    }
    auto own = LevelCatalogue::ParseOrShipped(Document(kLevel));
    ASSERT_TRUE(own.Ok()) << own.Error();
    EXPECT_EQ(own.Value().size(), 1u) << "a readable text is used as it is";
}

}  // namespace
