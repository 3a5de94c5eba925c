/*
 * Runs the game from its startup scene on a headless host and walks through the screens as a
 * player would. Startup leads to HOME, an AutoPlayer plays the words, and taps or the AutoPlayer
 * itself lead on through the results to the next level. Each wait has a limit, so a screen that
 * does not come fails the test instead of hanging it. State lives in statics and the prefs store,
 * hence the resets around each test.
 */
#include <gtest/gtest.h>

#include "app/navigation/LetsGoButton.hpp"
#include "app/navigation/NextLevelButton.hpp"
#include "app/startup/Initialization.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/ui/Button.hpp"
#include "game/Application.hpp"
#include "home/PlayButton.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tutorial/TutorialService.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// The whole game on the headless host: start-up, the main scene with every screen, the
// shipped catalogue and the built dictionary; the player goes from one level to the next.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        // The store lives in the temporary directory, so a test starts without saved progress and
        // leaves none behind.
        engine::FakeDevice::Install().SetDataDirectory(dir_.Path());
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        // A fixed seed keeps the random picks drawn from it the same from run to run.
        IEnumerableExtension::Seed(7);
    }
    void TearDown() override {
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        // The catalogue and the words are filled while the game runs, not by SetUp, but they too
        // must not reach the next test.
        LevelCatalogue::Reset();
        Words::Reset();
        engine::PrefsStore::Close();
        engine::Device::Reset();
    }
    void TapOn(const engine::Component* component) {
        ASSERT_NE(component, nullptr);
        // Read once, so press and release hit the same point even if the component moves in the
        // step between them.
        auto at = component->transform().WorldPosition();
        host_.GetScreen().PointerDown(at);
        host_.Step();
        host_.GetScreen().PointerUp(at);
        host_.Step();
    }

    // Declared before the host and so destroyed after it: the directory outlives the engine that
    // uses it.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

TEST_F(GameSceneTest, WinTheFirstLevelThenGoOnToTheNext) {
    (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
    ASSERT_TRUE(
        host_.RunUntil([] { return engine::SceneManager::Current().ActiveSceneName() == "Game"; }, 2000));
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::HOME}); }, 200));
    // Compares pointers: the selected level must be the catalogue's own entry, so that completing
    // it shows in the catalogue below.
    ASSERT_EQ(GameManager::Level, LevelCatalogue::GetLevel(0));

    autoplay::AutoPlayer player(host_.GetEngine());
    player.StartLevel();
    ASSERT_TRUE(host_.RunUntil([&] { return player.Finished(); }, 60000));
    ASSERT_EQ(player.GetOutcome(), autoplay::AutoPlayer::Outcome::Win) << player.ResultLine();
    EXPECT_TRUE(LevelCatalogue::GetLevel(0)->IsCompleted());
    // The results screen lists its lines and pays them before it offers to go on; on the
    // first level the tutorial explains the lines first, one tap each.
    auto* tutorial = TutorialService::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(host_.RunUntil(
        [&] {
            return tutorial->WinOverlayTapToContinue &&
                   tutorial->WinOverlayTapToContinue->ActiveInHierarchy();
        },
        1200));
    // Ends early if the overlay closes after fewer taps. The cap stops an overlay that stays open
    // from looping forever, and the wait after the loop then reports it.
    for (int tap = 0; tap < 4 && tutorial->WinOverlayTapToContinue->ActiveInHierarchy(); ++tap) {
        host_.RunFor(300ms);
        TapOn(tutorial->WinOverlayTapToContinue->GetComponent<engine::Button>());
    }
    ASSERT_TRUE(host_.RunUntil([&] { return !tutorial->WinOverlayTapToContinue->ActiveInHierarchy(); }, 300));
    ASSERT_TRUE(host_.RunUntil(
        [] { return engine::World::Current().FindObjectOfType<NextLevelButton>() != nullptr; }, 1200));
    host_.RunFor(500ms);

    TapOn(engine::World::Current().FindObjectOfType<NextLevelButton>());
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::HOMESOLO}); }, 300));
    host_.RunFor(500ms);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(1)) << "the next level is selected";
    ASSERT_TRUE(host_.RunUntil([] { return LevelCatalogue::GetLevel(1)->Unlocked; }, 200))
        << "the carousel opens it a second after the return home";
    host_.RunFor(300ms);

    TapOn(engine::World::Current().FindObjectOfType<PlayButton>());
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::LEVEL_PREVIEW}); }, 300));
    host_.RunFor(500ms);
    TapOn(engine::World::Current().FindObjectOfType<LetsGoButton>());
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::IN_GAME}); }, 300));
    ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 600));
    // Level 0 left a score and found words behind; they must be gone by the time the first card
    // can be played.
    EXPECT_EQ(GameManager::CurrentScore, 0);
    EXPECT_TRUE(GameManager::FoundWords.empty());
    EXPECT_EQ(WordList::Rows().size(), static_cast<size_t>(LevelCatalogue::GetLevel(1)->LineCount()));
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty());
}

}  // namespace
}  // namespace quillrun::testing

namespace quillrun::testing {
namespace {

TEST_F(GameSceneTest, AutoplayOfARangeGoesThroughTheScreensAndPrintsALinePerLevel) {
    (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
    ASSERT_TRUE(
        host_.RunUntil([] { return engine::SceneManager::Current().ActiveSceneName() == "Game"; }, 2000));
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::HOME}); }, 200));
    autoplay::AutoPlayer player(host_.GetEngine());
    // Both ends of the range are played, so levels 0 and 1 give two lines.
    player.RunLevels(0, 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(host_.RunUntil(
        [&] {
            // Lines are collected before Finished is read, so the last level's line is in the list
            // when the wait ends.
            for (auto& line : player.TakeLines())
                lines.push_back(line);
            return player.Finished();
        },
        60000));
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("result: WIN level=0 score=")) << lines[0];
    // The first level has to be won; the second line need only name its level, whatever the
    // outcome.
    EXPECT_TRUE(lines[1].find(" level=1 ") != std::string::npos) << lines[1];
    // The coins are those after the results screen paid.
    EXPECT_NE(lines[0].find(" coins="), std::string::npos);
    EXPECT_TRUE(LevelCatalogue::GetLevel(1)->Unlocked) << "earned through the carousel, not given";
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty());
}

TEST_F(GameSceneTest, AutoplayClosesAPopupOverTheResultsAndGoesOn) {
    (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
    ASSERT_TRUE(
        host_.RunUntil([] { return engine::SceneManager::Current().ActiveSceneName() == "Game"; }, 2000));
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::HOME}); }, 200));
    autoplay::AutoPlayer player(host_.GetEngine());
    player.RunLevels(0, 1);
    std::vector<std::string> lines;
    // WIN can hold for many polls. The flag adds the popup once, or the next poll would bring it
    // back after the player closed it.
    bool covered = false;
    ASSERT_TRUE(host_.RunUntil(
        [&] {
            // The step reward over the results, as a cash that wins and passes a step opened it.
            if (!covered && Navigator::HasState({GameState::WIN})) {
                covered = true;
                Navigator::AddStates({GameState::STEP_REWARD});
            }
            for (auto& line : player.TakeLines())
                lines.push_back(line);
            // A stall ends the wait as well, so the test can report its reason instead of running
            // to the limit.
            return player.Finished() || player.Stalled();
        },
        60000));
    EXPECT_TRUE(covered);
    // The streamed part is evaluated only when the check fails, which is just when there is a
    // reason to dereference.
    EXPECT_FALSE(player.Stalled()) << *player.Stalled();
    EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace quillrun::testing
