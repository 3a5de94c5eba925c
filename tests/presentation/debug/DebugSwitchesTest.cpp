/*
 * Feeds lists of NAME=VALUE assignments to the switch parser and checks either the values it
 * yields or the reason it gives for refusing them. Each row of the table runs through one
 * parameterised body, which checks only the error when the row carries an error text and only the
 * values when it does not. The rows cover unset switches, repeated assignments, list values and
 * malformed input.
 */
#include <gtest/gtest.h>

#include "presentation/debug/DebugSwitches.hpp"

namespace quillrun {
namespace {

// Rows fill these fields by position, so a field added anywhere but at the end shifts the values
// of the rows that follow the old order.
struct SwitchCase {
    const char* name;
    std::vector<std::string> assignments;
    // Empty when the switches parse; else a part of the one-line reason.
    std::string error;
    bool enableOriven = false;
    // The same 400 is the fallback for an unset waiting time in the test body, so the two must
    // change together.
    int waitingTime = 400;
    std::vector<CardType> blackList;
};

class DebugSwitchesTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DebugSwitchesTest, ReadsEachSwitchOrSaysWhatIsWrongInOneLine) {
    const auto& c = GetParam();
    auto parsed = DebugSwitches::Parse(c.assignments);
    if (!c.error.empty()) {
        ASSERT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.Error().find(c.error), std::string::npos) << parsed.Error();
        EXPECT_EQ(parsed.Error().find('\n'), std::string::npos) << parsed.Error();
        // A refused parse has no value to read. The columns after the error text are therefore not
        // compared in such rows.
        return;
    }
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const auto& switches = parsed.Value();
    // value_or makes an unset switch look like one set to its default. The Empty() check below
    // tells them apart: "ModifierBlackList=" yields an empty list like NoneGiven does, yet one
    // assignment was given, so Empty() must be false.
    EXPECT_EQ(switches.EnableOriven.value_or(false), c.enableOriven);
    EXPECT_EQ(switches.OrivenWaitingTime.value_or(400), c.waitingTime);
    EXPECT_EQ(switches.ModifierBlackList.value_or(std::vector<CardType>{}), c.blackList);
    EXPECT_EQ(switches.Empty(), c.assignments.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugSwitchesTest,
    ::testing::Values(
        SwitchCase{"NoneGiven", {}, "", false, 400, {}},
        SwitchCase{"Oriven", {"EnableOriven=true"}, "", true, 400, {}},
        SwitchCase{"LaterWins", {"EnableOriven=true", "EnableOriven=false"}, "", false, 400, {}},
        SwitchCase{"WaitingTime", {"OrivenWaitingTime=0"}, "", false, 0, {}},
        SwitchCase{
            "BlackList", {"ModifierBlackList=BOMB,TRASH"}, "", false, 400, {CardType::BOMB, CardType::TRASH}},
        SwitchCase{"BlackListAnyCaseNoRepeats",
                   {"ModifierBlackList=bomb,Bomb,more_cards"},
                   "",
                   false,
                   400,
                   {CardType::BOMB, CardType::MORE_CARDS}},
        SwitchCase{"EmptyBlackList", {"ModifierBlackList="}, "", false, 400, {}},
        SwitchCase{"UnknownName", {"InfiniteScore=true"}, "unknown switch", false, 400, {}},
        SwitchCase{"NamesAreExact", {"enableoriven=true"}, "unknown switch", false, 400, {}},
        SwitchCase{"NoEquals", {"EnableOriven"}, "expected NAME=VALUE", false, 400, {}},
        SwitchCase{"NoName", {"=true"}, "expected NAME=VALUE", false, 400, {}},
        SwitchCase{"FlagNotBoolean", {"FreezeScore=1"}, "true or false", false, 400, {}},
        SwitchCase{"FlagEmpty", {"InfiniteCards="}, "true or false", false, 400, {}},
        SwitchCase{"WaitingTimeNegative", {"OrivenWaitingTime=-5"}, "milliseconds", false, 400, {}},
        SwitchCase{"WaitingTimeNotANumber", {"OrivenWaitingTime=fast"}, "milliseconds", false, 400, {}},
        SwitchCase{"WaitingTimeTooLarge", {"OrivenWaitingTime=99999999999"}, "milliseconds", false, 400, {}},
        SwitchCase{
            "UnknownKind", {"ModifierBlackList=BOMB,JOKER"}, "unknown card kind \"JOKER\"", false, 400, {}},
        SwitchCase{"EmptyKind", {"ModifierBlackList=BOMB,,TRASH"}, "unknown card kind \"\"", false, 400, {}},
        SwitchCase{"BadOneAfterGoodOnes",
                   {"EnableOriven=true", "AllowEnterTournament=yes"},
                   "AllowEnterTournament",
                   false,
                   400,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun
