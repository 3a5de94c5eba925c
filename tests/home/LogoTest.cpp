/*
 * Checks the logo's size and place in the main scene while the navigation switches between home
 * and level preview. The logo is measured against its placeholder, not against fixed coordinates,
 * so the layout may change without breaking the test.
 */
#include <gtest/gtest.h>

#include "engine/object/World.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// The home's logo stands in place at home, and over the level preview grows a little and
// rises, then settles back when the preview closes.
class LogoTest : public MainSceneFixture {
protected:
    void SetUp() override { SetUpFor("en-GB"); }
};

TEST_F(LogoTest, GrowsAndRisesOverThePreviewAndSettlesBackAtHome) {
    LoadGameAt(12);
    Navigator::ResetStates({GameState::HOME, GameState::HOMESOLO});
    host_.RunFor(1000ms);
    auto* logo = engine::World::Current().FindPath("Canvas/Home/Logo");
    auto* place = engine::World::Current().FindPath("Canvas/Home/Logo-placeholder");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(place, nullptr);
    // `raised` is the logo's height above the placeholder, in local units; 0 means it rests
    // exactly there.
    struct Step {
        std::vector<GameState> states;
        float scale;
        float raised;
    };
    // The preview is opened twice, with home between, to show that the change does not add up: the
    // second time must again give 1.1 and 20, not 1.21 or 40.
    for (const Step& step :
         {Step{{GameState::LEVEL_PREVIEW}, 1.1f, 20}, Step{{GameState::HOME, GameState::HOMESOLO}, 1, 0},
          Step{{GameState::LEVEL_PREVIEW}, 1.1f, 20}}) {
        Navigator::ResetStates(step.states);
        // Leaves time for the movement to end; measured sooner, the logo could be between two
        // places.
        host_.RunFor(600ms);
        if (step.states == std::vector<GameState>{GameState::IN_GAME}) {
            EXPECT_FALSE(logo->ActiveInHierarchy()) << "gone with the home";
            continue;
        }
        ASSERT_TRUE(logo->ActiveInHierarchy());
        EXPECT_NEAR(logo->transform().localScale.x, step.scale, 1e-3);
        EXPECT_NEAR(logo->transform().localPosition.y - place->transform().localPosition.y, step.raised, 0.5);
        EXPECT_NEAR(logo->transform().localPosition.x, place->transform().localPosition.x, 0.5);
    }
}

}  // namespace
}  // namespace quillrun::testing
