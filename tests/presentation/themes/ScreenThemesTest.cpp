/*
 * Checks on the loaded main scene that elements of the board and the result screens have the
 * colours of the current stage and fade to those of another stage. Each table row names an
 * element, the states that show it, the time to wait and its two expected colours. The test opens
 * level 12, compares, selects level 100 with the screen still open, and samples the colour once
 * during the fade and once after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/World.hpp"
#include "engine/ui/Graphic.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// The board and the results screens take the colours of the level's stage, and fade to
// the next stage's colours when the level changes while they are shown.
struct Themed {
    const char* name;
    std::vector<GameState> states;
    // The win rows wait 8000 where the others wait 1000, so the colour is read only after that
    // screen has settled.
    int ms;                 // to open and settle
    const char* path;       // the element
    const char* inStage2;   // its colour for a level of stage 2 (light background, amber)
    const char* inStage10;  // and of stage 10 (night blue background, gold)
};
// Lets GoogleTest name the row in its output instead of printing its bytes.
void PrintTo(const Themed& t, std::ostream* os) {
    *os << t.name;
}

class ScreenThemesTest : public MainSceneFixture, public ::testing::WithParamInterface<Themed> {
protected:
    void SetUp() override { SetUpFor("en-GB"); }

    // A missing object or graphic is recorded as a failure and gives a default colour, so nothing
    // null is dereferenced. EXPECT is used because the fatal ASSERT macros need a function
    // returning void.
    engine::Color ColorOf(const char* path) {
        auto* object = engine::World::Current().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        auto* graphic = object ? object->GetComponent<engine::Graphic>() : nullptr;
        EXPECT_NE(graphic, nullptr) << path;
        return graphic ? graphic->color : engine::Color{};
    }
    // Allows about five steps of 255 on each channel, to absorb rounding and the tail of a fade.
    // Alpha is not compared.
    static bool Near(const engine::Color& a, const engine::Color& b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
    static std::string Text(const engine::Color& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
};

TEST_P(ScreenThemesTest, FollowsTheStageAndFadesToTheNext) {
    const auto& c = GetParam();
    LoadGameAt(12);
    Navigator::ResetStates({c.states});
    // The row holds a plain int, so it is turned into a duration in milliseconds here.
    host_.RunFor(std::chrono::duration<double, std::milli>(c.ms));
    const auto stage2 = *engine::Color::FromHtml(c.inStage2);
    const auto stage10 = *engine::Color::FromHtml(c.inStage10);
    EXPECT_TRUE(Near(ColorOf(c.path), stage2)) << Text(ColorOf(c.path));

    // Level 12 lies in stage 2 and level 100 in stage 10, so this selection changes the theme
    // while the screen is shown.
    Select(100);
    host_.RunFor(50ms);
    auto between = ColorOf(c.path);
    // After 50 ms the colour must have left the first value and not yet reached the second. A jump
    // would already match stage 10, and a theme that was ignored would still match stage 2.
    EXPECT_FALSE(Near(between, stage2) || Near(between, stage10)) << "a fade, not a jump: " << Text(between);
    // Brings the total to 450 ms, by which time the fade has to be over.
    host_.RunFor(400ms);
    EXPECT_TRUE(Near(ColorOf(c.path), stage10)) << Text(ColorOf(c.path));
}

// Text colours change along with the surface behind them: the caption on the Ok button is white on
// amber #e0a100 and dark #2B1D6E on the gold #f2c14e.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenThemesTest,
    ::testing::Values(
        Themed{"board", {GameState::IN_GAME}, 1000, "Canvas/InGame/PlayBackground", "#e0a100", "#f2c14e"},
        Themed{"caption",
               {GameState::IN_GAME},
               1000,
               "Canvas/InGame/TopBar/LevelCaption/LevelIndex",
               "#FFFFFF",
               "#2B1D6E"},
        Themed{"over-score",
               {GameState::IN_GAME, GameState::GAME_OVER},
               1000,
               "Canvas/GameOver/Panel/Score",
               "#fff6d6",
               "#131a38"},
        Themed{"over-score-text",
               {GameState::IN_GAME, GameState::GAME_OVER},
               1000,
               "Canvas/GameOver/Panel/Score/Value",
               "#2B1D6E",
               "#FFFFFF"},
        Themed{"over-home",
               {GameState::IN_GAME, GameState::GAME_OVER},
               1000,
               "Canvas/GameOver/Panel/Home",
               "#e0a100",
               "#f2c14e"},
        Themed{"win-recap",
               {GameState::IN_GAME, GameState::WIN},
               8000,
               "Canvas/Win/Panel/Recap",
               "#fff6d6",
               "#131a38"},
        Themed{"win-next",
               {GameState::IN_GAME, GameState::WIN},
               8000,
               "Canvas/Win/Panel/Banner/Ok",
               "#e0a100",
               "#f2c14e"},
        Themed{"win-next-text",
               {GameState::IN_GAME, GameState::WIN},
               8000,
               "Canvas/Win/Panel/Banner/Ok/Caption",
               "#FFFFFF",
               "#2B1D6E"}),
    [](const auto& info) {
        // GoogleTest does not accept hyphens in test names, so over-score-text becomes
        // over_score_text.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace quillrun::testing
