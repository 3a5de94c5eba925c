/*
 * Feeds ParseCommandLine a table of argument lists and compares its verdict with the row's ok
 * column. For an accepted list, the parsed level, seed and autoplay flag are compared too. A
 * rejected list ends the test at the verdict, so the last three columns of such a row are fillers.
 */
#include <gtest/gtest.h>

#include "app/startup/CommandLine.hpp"

namespace quillrun {
namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
    // An option left out must come back as nullopt: the Autoplay row asks for level 0, which would
    // otherwise look the same as no level.
    std::optional<int> level;
    // 99999999999 is above the 32-bit maximum of 4294967295, so that row must be refused, not
    // wrapped.
    std::optional<std::uint32_t> seed;
    bool autoplay;
};

class PlayCommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(PlayCommandLineTest, ReadsTheLevelTheSeedAndAutoplay) {
    auto result = ParseCommandLine(GetParam().arguments);
    ASSERT_EQ(result.Ok(), GetParam().ok) << (result.Ok() ? "" : result.Error());
    if (!result.Ok())
        return;
    EXPECT_EQ(result.Value().level, GetParam().level);
    EXPECT_EQ(result.Value().seed, GetParam().seed);
    EXPECT_EQ(result.Value().autoplay, GetParam().autoplay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayCommandLineTest,
    ::testing::Values(
        OptionCase{"Autoplay",
                   {"--headless", "--level", "0", "--autoplay", "--seed", "7", "--frames", "60000"},
                   true,
                   0,
                   7u,
                   true},
        OptionCase{"NoneOfThem", {"--headless"}, true, std::nullopt, std::nullopt, false},
        OptionCase{"LevelNotANumber", {"--level", "first"}, false, std::nullopt, std::nullopt, false},
        OptionCase{"LevelNegative", {"--level", "-1"}, false, std::nullopt, std::nullopt, false},
        OptionCase{"SeedMissing", {"--seed"}, false, std::nullopt, std::nullopt, false},
        OptionCase{"SeedTooLarge", {"--seed", "99999999999"}, false, std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun
