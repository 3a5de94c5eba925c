/*
 * Checks what a won level pays and how the results screen pays it out. The SoloLines cases call
 * the calculation alone, without a scene. The screen test then puts the numbers of the first case
 * into the game's shared state, activates the Win object on the headless host and waits for its
 * event, so that the lines shown and the player's balance can be held against the same sums.
 */
#include <gtest/gtest.h>

#include "catalogue/LevelDescriptor.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/object/World.hpp"
#include "play/LetterSpawn.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tournament/results/WinOverlay.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

struct LinesCase {
    const char* name;
    int index, target, coins, score, cardsLeft;
    std::vector<std::pair<std::string, int>>
        expected;  // score text and coins of each line after the target line
};

class SoloLinesTest : public ::testing::TestWithParam<LinesCase> {};

// The coins come from the level's reward, one coin per card left and one per full hundred over the
// target. 1290 against 1000 is 290 over and pays 2; 1099 is 99 over and pays nothing, so that line
// is left out. At index 0 the lines stay in the list even at +0.
TEST_P(SoloLinesTest, TheWinListsItsLinesAndWhatEachPays) {
    const auto& c = GetParam();
    LevelDescriptor level;
    level.Index = c.index;
    level.TargetScore = c.target;
    level.CoinReward = c.coins;
    auto lines = WinOverlay::SoloLines(level, c.score, c.cardsLeft);
    ASSERT_EQ(lines.size(), c.expected.size() + 1);
    EXPECT_EQ(lines[0].type, ScoreItem::IconType::TARGET);
    EXPECT_EQ(lines[0].score, std::to_string(c.score));
    EXPECT_EQ(lines[0].description, "\u2265" + std::to_string(c.target));
    EXPECT_EQ(lines[0].reward, 0);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(lines[i + 1].type, ScoreItem::IconType::COIN);
        EXPECT_EQ(lines[i + 1].score, c.expected[i].first) << i;
        EXPECT_EQ(lines[i + 1].reward, c.expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WinOverlay, SoloLinesTest,
    ::testing::Values(
        LinesCase{"BonusByTheHundred", 4, 1000, 20, 1290, 7, {{"+20", 20}, {"+7", 7}, {"+2", 2}}},
        LinesCase{"NoBonusBelowAHundredOver", 4, 1000, 20, 1099, 3, {{"+20", 20}, {"+3", 3}}},
        LinesCase{"FirstLevelShowsItsZeroBonus", 0, 700, 10, 750, 0, {{"+10", 10}, {"+0", 0}, {"+0", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

class WinOverlayTest : public PlayFixture {};

TEST_F(WinOverlayTest, TheResultsScreenShowsTheLinesAndPaysThemOneAfterTheOther) {
    // Win starts inactive, so the overlay does not begin before the level, score and cards below
    // are in place.
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Results", R"({"objects": [
      {"name": "Services", "components": [{"type": "GameManager"}]},
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Win", "template": "Win", "active": false}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    ASSERT_TRUE(loaded.Result()) << ::testing::PrintToString(engine::Log::Lines(engine::Log::Level::Error));
    MakeLevel(4, 3, 20, 1000, {}, 4, 20);
    GameManager::CurrentScore = 1290;
    GameManager::FoundWords = {"CATS", "DOGS"};
    // Seven cards left in the spawn are what makes the +7 line.
    LetterSpawn::Cards.assign(7, CardType::REGULAR);
    const int balance = Player::GetBalance();
    std::vector<size_t> rewarded;
    auto listen = WinOverlay::OnWinRewarded().Connect(
        [&](const std::vector<engine::Ref<ScoreItem>>& lines) { rewarded.push_back(lines.size()); });

    Navigator::ResetStates({GameState::WIN});
    engine::World::Current().FindPath("Canvas/Win")->SetActive(true);
    host_.RunFor(1300ms);
    EXPECT_EQ(Player::GetBalance(), balance) << "the lines come after a moment";
    ASSERT_TRUE(host_.RunUntil([&] { return !rewarded.empty(); }, 1200));
    // A single entry of 4 means that the event came once for the whole list, the target line
    // included, and not once per line.
    EXPECT_EQ(rewarded, std::vector<size_t>{4});
    // The target line pays nothing; the other three add 29 coins to the balance read before the
    // overlay opened.
    EXPECT_EQ(Player::GetBalance(), balance + 20 + 7 + 2);
    auto items = engine::World::Current().FindObjectsOfType<ScoreItem>();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->ScoreText(), "1290");
    EXPECT_EQ(items[1]->ScoreText(), "+20");
    EXPECT_EQ(items[1]->DescriptionText(), LocalizationManager::GetString("level-completed.level-completed"));
    EXPECT_EQ(items[3]->ScoreText(), "+2");
}

}  // namespace
}  // namespace quillrun::testing
