/*
 * Checks how elements pick their colour from a theme and when the theme manager announces a new
 * one. The contrast and transparency tests use bare elements and hand-made themes, without a
 * scene. The last test builds a small catalogue, selects levels one after another and counts the
 * change events from Refresh().
 */
#include <gtest/gtest.h>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "play/GameManager.hpp"
#include "presentation/themes/ColorContrast.hpp"
#include "presentation/themes/ThemeManager.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {
namespace {

struct ContrastCase {
    const char* name;
    engine::Color color;
    bool dark;
};

class ContrastTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastTest, ABrightThemeColourTakesTheDarkColour) {
    const auto& c = GetParam();
    EXPECT_EQ(ColorContrast::ShouldBeDark(c.color), c.dark);
    ColorContrast element;
    element.ColorType = ColorType::GAME;
    element.DarkColor = {0, 0, 0, 1};
    element.LightColor = {1, 1, 1, 1};
    // An element of type GAME judges the first colour, which is the one under test; the second is
    // the background.
    theme::Theme theme(c.color, {0, 0, 0, 1});
    EXPECT_EQ(element.GetColor(theme), c.dark ? element.DarkColor : element.LightColor);
}

// The threshold is on a scale of 255, so MidGrey at 127.5 is below it. PaleMeadow has channels
// 232, 246 and 239, all above 180, and takes the dark colour. MeadowGreen has 46, 158 and 107, all
// below, and takes the light one.
INSTANTIATE_TEST_SUITE_P(
    Themes, ContrastTest,
    ::testing::Values(ContrastCase{"White", {1, 1, 1, 1}, true},
                      ContrastCase{"MidGrey", {0.5f, 0.5f, 0.5f, 1}, false},
                      // 180 on the nose is not above it.
                      ContrastCase{
                          "ExactlyTheThreshold", {180.0f / 255, 180.0f / 255, 180.0f / 255, 1}, false},
                      ContrastCase{"PaleMeadow", *engine::Color::FromHtml("#e8f6ef"), true},
                      ContrastCase{"MeadowGreen", *engine::Color::FromHtml("#2e9e6b"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorThemeTest, TransparencyBecomesTheTargetOpacity) {
    ColorTheme element;
    element.ColorType = ColorType::GAME;
    element.Transparency = 0.5f;
    theme::Theme theme({0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1});
    // Only the alpha changes; red, green and blue come from the theme untouched.
    EXPECT_EQ(element.TargetColor(theme), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    element.ColorType = ColorType::BACKGROUND;
    EXPECT_EQ(element.TargetColor(theme), (engine::Color{1, 1, 1, 0.5f}));
}

TEST(ThemeManagerTest, OnlyANewStageRaisesAThemeChange) {
    testsupport::TempDir dir;
    engine::PrefsStore::Open(dir.File("prefs.db"));
    // Two stages of two levels each. The index runs on across stages, so levels 0 and 1 belong to
    // the first and levels 2 and 3 to the second.
    std::vector<StageLevels> stages(2);
    for (int s = 0; s < 2; ++s) {
        stages[s].Id = "S" + std::to_string(s);
        stages[s].Theme =
            s == 0 ? gamelevel::Theme("#ffffff", "#2e9e6b") : gamelevel::Theme("#131a38", "#f2c14e");
        for (int l = 0; l < 2; ++l) {
            LevelDescriptor d;
            d.Id = "L" + std::to_string(s * 2 + l);
            d.Index = s * 2 + l;
            d.LetterCount = 4;
            d.LineCount = 3;
            d.CardCount = 10;
            d.TargetScore = 100;
            stages[s].Levels.push_back(d);
        }
    }
    LevelCatalogue::Build(stages);
    ThemeManager::Reset();
    int changes = 0;
    auto listen = ThemeManager::OnThemeChanged.Connect([&](const theme::Theme&) { ++changes; });
    EXPECT_FALSE(ThemeManager::Refresh()) << "no game, no theme";
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    EXPECT_TRUE(ThemeManager::Refresh());
    // Stops the test before the theme is dereferenced below.
    ASSERT_TRUE(ThemeManager::Theme);
    EXPECT_EQ(ThemeManager::Theme->BackgroundColor, (engine::Color{1, 1, 1, 1}));
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(1));
    EXPECT_FALSE(ThemeManager::Refresh()) << "the same stage";
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(2));
    EXPECT_TRUE(ThemeManager::Refresh());
    // Four refreshes, two events: the one without a game and the one within the same stage raise
    // none.
    EXPECT_EQ(changes, 2);
    // The theme, the selected level and the catalogue are static and would otherwise reach later
    // tests.
    ThemeManager::Reset();
    GameManager::Reset();
    LevelCatalogue::Reset();
    engine::PrefsStore::Close();
}

}  // namespace
}  // namespace quillrun::testing
