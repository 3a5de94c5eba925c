/*
 * Gives argument lists to ParseCommandLine and checks whether each is accepted and, if so, which
 * options come out. One table holds the cases, and each row runs as a test of its own. Rejected
 * rows have no check, and the wording of their errors is not tested: it is printed only when a
 * list that should pass is refused.
 */
#include <gtest/gtest.h>

#include "app/startup/CommandLine.hpp"

namespace quillrun {
namespace {

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores. `check` is null in rows that expect a refusal.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
    std::function<void(const CommandLineOptions&)> check;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    auto result = ParseCommandLine(GetParam().arguments);
    // Ends the test on a mismatch. A row refused as expected goes on, so the test of Ok() below is
    // still needed before the value is read.
    ASSERT_EQ(result.Ok(), GetParam().ok) << (result.Ok() ? "" : result.Error());
    if (result.Ok() && GetParam().check)
        GetParam().check(result.Value());
}

// Several options are tried as the last argument with no value, among them --frames, --data-dir
// and --settings, and must be refused, not given a default. Options can also clash: --export with
// --import is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        Case{"Nothing",
             {},
             true,
             [](const auto& o) {
                 EXPECT_FALSE(o.headless);
                 // Without the option there is no frame count at all, which stays distinct from a
                 // count of zero.
                 EXPECT_FALSE(o.frames);
             }},
        Case{"All",
             {"--headless", "--frames", "60", "--data-dir", "/tmp/d", "--scene", "Showcase", "--screenshot",
              "s.png"},
             true,
             [](const auto& o) {
                 EXPECT_TRUE(o.headless);
                 EXPECT_EQ(o.frames, 60u);
                 EXPECT_EQ(o.dataDir, "/tmp/d");
                 EXPECT_EQ(o.scene, "Showcase");
                 EXPECT_EQ(o.screenshot, "s.png");
             }},
        Case{"FramesNotANumber", {"--frames", "ten"}, false, nullptr},
        Case{"FramesNegative", {"--frames", "-5"}, false, nullptr},
        Case{"FramesMissing", {"--frames"}, false, nullptr},
        Case{"FramesThenOption", {"--frames", "--headless"}, false, nullptr},
        Case{"DataDirMissing", {"--data-dir"}, false, nullptr},
        Case{"Unknown", {"--fullscreen"}, false, nullptr},
        Case{"InputModes",
             {"--input", "keyboard", "--text-size", "125"},
             true,
             [](const auto& o) {
                 EXPECT_EQ(o.input, "keyboard");
                 // 125 is accepted here while 140 is refused below, so being a number is not
                 // enough for a text size.
                 EXPECT_EQ(o.textSize, 125);
             }},
        Case{"InputUnknown", {"--input", "mouse"}, false, nullptr},
        Case{"VsyncOff", {"--vsync", "off"}, true, [](const auto& o) { EXPECT_FALSE(o.vsync); }},
        Case{"VsyncOnByDefault", {"--headless"}, true, [](const auto& o) { EXPECT_TRUE(o.vsync); }},
        Case{"VsyncNeitherOnNorOff", {"--vsync", "0"}, false, nullptr},
        Case{"VsyncMissing", {"--vsync"}, false, nullptr},
        Case{"TextSizeNotOffered", {"--text-size", "140"}, false, nullptr},
        Case{
            "Export", {"--export", "p.json"}, true, [](const auto& o) { EXPECT_EQ(o.exportFile, "p.json"); }},
        Case{"ExportAndImportAtOnce", {"--export", "a.json", "--import", "b.json"}, false, nullptr},
        Case{"ImportMissingFile", {"--import"}, false, nullptr},
        Case{"LanguageAndStates",
             {"--language", "fr-FR", "--states", "HOME,EULA"},
             true,
             [](const auto& o) {
                 EXPECT_EQ(o.language, "fr-FR");
                 // The comparison covers the order too: the states come out as they were listed.
                 // One bad name refuses the whole list, and the trailing comma in "HOME," counts
                 // as an empty name.
                 EXPECT_EQ(o.states, (std::vector<GameState>{GameState::HOME, GameState::EULA}));
             }},
        Case{"StatesUnknownName", {"--states", "HOME,PAUSE"}, false, nullptr},
        Case{"StatesEmptyName", {"--states", "HOME,"}, false, nullptr},
        Case{"LanguageMissing", {"--language"}, false, nullptr},
        Case{"LevelsRange",
             {"--autoplay", "--levels", "3-7"},
             true,
             [](const auto& o) {
                 // Stops this check before the empty optional could be read below. The test asks
                 // for 3 and 7 from "3-7"; equal ends such as 4-4 pass, while 7-3 and -1-3 are
                 // refused.
                 ASSERT_TRUE(o.levels);
                 EXPECT_EQ(o.levels->first, 3);
                 EXPECT_EQ(o.levels->second, 7);
             }},
        Case{"LevelsOne", {"--levels", "4-4"}, true, [](const auto& o) { EXPECT_EQ(o.levels->second, 4); }},
        Case{"LevelsBackwards", {"--levels", "7-3"}, false, nullptr},
        Case{"LevelsNoDash", {"--levels", "7"}, false, nullptr},
        Case{"LevelsNegative", {"--levels", "-1-3"}, false, nullptr},
        Case{"LevelsNotNumbers", {"--levels", "a-b"}, false, nullptr},
        Case{"OnlineRun",
             {"--headless", "--realtime", "--settings", "s.json",
              "quillrun://quillrun.localhost/quillrun/coupon/A1"},
             true,
             [](const auto& o) {
                 EXPECT_TRUE(o.realtime);
                 EXPECT_EQ(o.settings, "s.json");
                 // The link has no option in front of it and is known by its form: the quillrun
                 // and https links in this table are taken, a file address is not. A second link
                 // is an error and does not replace the first.
                 EXPECT_EQ(o.link, "quillrun://quillrun.localhost/quillrun/coupon/A1");
             }},
        Case{"WebLink",
             {"https://quillrun.localhost/quillrun/coupon/A1"},
             true,
             [](const auto& o) { EXPECT_EQ(o.link, "https://quillrun.localhost/quillrun/coupon/A1"); }},
        Case{"TwoLinks", {"https://a/quillrun/coupon/A", "https://a/quillrun/coupon/B"}, false, nullptr},
        Case{"OtherArgumentIsNoLink", {"file:///etc/passwd"}, false, nullptr},
        Case{"SettingsMissing", {"--settings"}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun
