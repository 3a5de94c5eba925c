/*
 * Checks that the step to the next level needs both a win and the return home. A catalogue of
 * three levels is built by hand and a scene with just the unlocker listens to the navigation
 * states and the win event.
 */
#include <gtest/gtest.h>

#include "catalogue/LevelCatalogue.hpp"
#include "play/HomeLevelUnlocker.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {
namespace {

class HomeLevelUnlockerTest : public PlayFixture {
protected:
    void TearDown() override {
        // The catalogue is static and is emptied before the shared clean-up, so these levels don't
        // reach another test.
        LevelCatalogue::Reset();
        PlayFixture::TearDown();
    }
};

TEST_F(HomeLevelUnlockerTest, BackHomeAfterAWinTheNextLevelIsUnlockedAndSelected) {
    StageLevels stage;
    stage.Id = "S";
    for (int i = 0; i < 3; ++i) {
        LevelDescriptor d;
        d.Id = "L" + std::to_string(i);
        d.Index = i;
        d.LetterCount = 4;
        d.LineCount = 3;
        d.CardCount = 20;
        d.TargetScore = 500;
        stage.Levels.push_back(d);
    }
    LevelCatalogue::Build({stage});
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    auto loaded = engine::SceneManager::Current().LoadSceneFromText(
        "Home", R"({"objects": [{"name": "S", "components": [{"type": "HomeLevelUnlocker"}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));

    // A completed level seen at start-up waits for the carousel: only a win moves on.
    LevelCatalogue::GetLevel(0)->SaveScore(750);
    // A score of 750 beats the target of 500, so level 0 counts as completed, yet no win was
    // announced.
    Navigator::ResetStates({GameState::HOME});
    EXPECT_FALSE(LevelCatalogue::GetLevel(1)->Unlocked);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(0));

    Navigator::ResetStates({GameState::IN_GAME});
    GameManager::OnGameWon.Invoke();
    Navigator::ResetStates({GameState::HOMESOLO});
    EXPECT_TRUE(LevelCatalogue::GetLevel(1)->Unlocked);
    // One win opens one level: L1 is unlocked and L2 stays shut.
    EXPECT_FALSE(LevelCatalogue::GetLevel(2)->Unlocked);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(1));
}

}  // namespace
}  // namespace quillrun::testing
