/*
 * Checks how the balance tool's arguments are parsed. Each case holds an argument list and either
 * the values that should come out or a piece of the error message. A helper adds the required
 * options, so most cases spell out just the option they are about.
 */
#include <gtest/gtest.h>

#include "tools/balance/BalanceOptions.hpp"

namespace quillrun::balance {
namespace {

// The defaults describe a run without --strategy or --jobs: both strategies, and 0 jobs. The name
// becomes part of the gtest name, so it must be unique and made of letters and digits.
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;  // empty: parses
    int first = 0;
    int last = 0;
    std::vector<std::string> strategies{"greedy", "careful"};
    int jobs = 0;
};

class BalanceOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(BalanceOptionsTest, ReadsTheRunOrSaysWhatIsMissing) {
    const auto& c = GetParam();
    auto parsed = BalanceOptions::Parse(c.arguments);
    // The message only has to contain the expected text, so its wording may grow. A failed parse
    // has no value to look at, hence the early return.
    if (!c.error.empty()) {
        ASSERT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.Error().find(c.error), std::string::npos) << parsed.Error();
        return;
    }
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_EQ(parsed.Value().firstLevel, c.first);
    EXPECT_EQ(parsed.Value().lastLevel, c.last);
    EXPECT_EQ(parsed.Value().strategies, c.strategies);
    EXPECT_EQ(parsed.Value().jobs, c.jobs);
}

const std::vector<std::string> kBase{"--seeds", "20", "--culture", "en-GB", "--out", "report"};

// Puts the required options after the extra ones. In the case with --fast, the unknown option is
// therefore followed by valid ones and must still be reported.
std::vector<std::string> With(std::vector<std::string> extra) {
    extra.insert(extra.end(), kBase.begin(), kBase.end());
    return extra;
}

// Both ends of a range belong to it, so 5-5 is one level. A lone 7, the reversed 9-3 and the
// negative start in -1-4 are all refused as ranges. The cases about --seeds and --out write their
// arguments in full, since With would supply the very option that is missing or add a second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceOptionsTest,
    ::testing::Values(
        OptionsCase{"Whole", With({"--levels", "0-109"}), "", 0, 109},
        OptionsCase{"OneStrategyAndJobs",
                    With({"--levels", "8-17", "--strategy", "careful", "--jobs", "2"}),
                    "",
                    8,
                    17,
                    {"careful"},
                    2},
        OptionsCase{"OneLevel", With({"--levels", "5-5"}), "", 5, 5},
        OptionsCase{"BackwardsRange", With({"--levels", "9-3"}), "range"},
        OptionsCase{"NotARange", With({"--levels", "7"}), "range"},
        OptionsCase{"NegativeStart", With({"--levels", "-1-4"}), "range"},
        OptionsCase{"UnknownStrategy", With({"--levels", "0-1", "--strategy", "random"}),
                    "greedy or careful"},
        OptionsCase{"NoJobs", With({"--levels", "0-1", "--jobs", "0"}), "--jobs"},
        OptionsCase{"NoSeeds", {"--levels", "0-1", "--culture", "en-GB", "--out", "r"}, "--seeds"},
        OptionsCase{
            "ZeroSeeds", {"--levels", "0-1", "--seeds", "0", "--culture", "en-GB", "--out", "r"}, "--seeds"},
        OptionsCase{"NoOut", {"--levels", "0-1", "--seeds", "2", "--culture", "en-GB"}, "--out"},
        OptionsCase{"Unknown", With({"--levels", "0-1", "--fast"}), "unknown option --fast"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::balance
