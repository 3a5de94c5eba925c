#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "home/LevelCell.hpp"
#include "home/StageReward.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/home/HomeFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

struct SnapCase {
    const char* name;
    std::vector<engine::Vec2> offsets;  // from each panel to the centre
    engine::Vec2 velocity;              // of the content row at release
    size_t expected;
};

class SnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapTest, ReleaseSnapsToThePanelItsTravelReaches) {
    const auto& c = GetParam();
    EXPECT_EQ(Carousel::SnapIndex(c.offsets, c.velocity, 0.135f), c.expected);
}

// Panels 840 apart; the row moved left a little, so panel 0 is 100 left of the centre.
const std::vector<engine::Vec2> kRow = {{100, 0}, {-740, 0}, {-1580, 0}, {-2420, 0}};

INSTANTIATE_TEST_SUITE_P(
    Carousel, SnapTest,
    ::testing::Values(
        // No velocity: the panel nearest the centre.
        SnapCase{"AtRestNearestPanel", kRow, {0, 0}, 0},
        // A slow drag travels little: |v| 500 predicts 500 x 500 / 10000 / 0.135 = 185.
        SnapCase{"SlowDragStaysNear", kRow, {-500, 0}, 0},
        // 1000 predicts 741: the next panel.
        SnapCase{"FlingReachesTheNext", kRow, {-1000, 0}, 1},
        // 1500 predicts 1667: two panels on, farther than the slow drag from the same place.
        SnapCase{"HardFlingGoesFarther", kRow, {-1500, 0}, 2},
        // A fling toward the start never goes before the first panel.
        SnapCase{"FlingBackStopsAtFirst", kRow, {3000, 0}, 0},
        // Exactly between two panels: the earlier one in catalogue order.
        SnapCase{"TieKeepsCatalogueOrder", {{420, 0}, {-420, 0}}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeFixture, PanelsAreBuiltAsTheyNearTheCentreOrWhenALevelNeedsThem) {
    BuildCatalogue({8, 10, 10, 10, 11, 12});
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    LoadHome();
    host_.RunFor(500ms);
    // The first panel is centred; the next is within 1000 units, so the one after it is
    // built too, and that one is too far for more.
    ASSERT_EQ(carousel_->Stages.size(), 3u);
    EXPECT_LT(carousel_->Stages[0]->DistanceFromCenter(), 1.0f);
    EXPECT_EQ(carousel_->Stages[0]->LevelCells.size(), 8u);
    EXPECT_EQ(carousel_->Stages[1]->LevelCells.size(), 10u);
    EXPECT_FLOAT_EQ(carousel_->Stages[2]->transform().localScale.x, Stage::kMinScale);

    // A level selected elsewhere (stage 4) needs its panel: it and those before it are built.
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(40));
    host_.Step();
    EXPECT_EQ(carousel_->Stages.size(), 5u);
    EXPECT_EQ(carousel_->LevelFocusIndex, 40);
    EXPECT_NE(carousel_->GetLevelCell(*LevelCatalogue::GetLevel(40)), nullptr);
    EXPECT_EQ(carousel_->GetStage("S5"), nullptr);
    EXPECT_EQ(carousel_->GetStageOrCreate("nope"), nullptr);
    EXPECT_EQ(carousel_->Stages.size(), 6u) << "looking for an unknown stage builds them all";
}

TEST_F(HomeFixture, CellsShowLockedAvailableAndSelectedAndATapSelectsOnlyAnOpenLevel) {
    BuildCatalogue({4});
    LevelCatalogue::GetLevel(0)->SaveScore(600);
    LevelCatalogue::GetLevel(1)->Unlock();
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    LoadHome();
    host_.RunFor(300ms);
    auto& cells = carousel_->Stages[0]->LevelCells;
    EXPECT_EQ(cells[0]->State, CellState::SELECTED);
    EXPECT_EQ(cells[1]->State, CellState::AVAILABLE);
    EXPECT_EQ(cells[2]->State, CellState::DISABLED);

    auto tap = [&](LevelCell& cell) {
        auto at = cell.transform().WorldPosition();
        host_.GetScreen().PointerDown(at);
        host_.Step();
        host_.GetScreen().PointerUp(at);
        host_.RunFor(100ms);
    };
    tap(*cells[2]);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(0)) << "a locked level is not selected";
    tap(*cells[1]);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(1));
    EXPECT_EQ(cells[1]->State, CellState::SELECTED);
    EXPECT_EQ(cells[0]->State, CellState::AVAILABLE);
}

// A player deep in a long catalogue has every panel before the selected one built: those far
// out of view keep their place in the row but neither update nor draw their contents.
TEST_F(HomeFixture, FarPanelsKeepTheirPlaceButSetTheirContentsAside) {
    BuildCatalogue(std::vector<int>(12, 10));
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(115));
    LoadHome();
    host_.RunFor(1500ms);
    ASSERT_EQ(carousel_->Stages.size(), 12u);
    auto contentsShown = [](const Stage& stage) {
        return stage.gameObject().ChildCount() > 0 && stage.gameObject().Child(0).ActiveSelf();
    };
    EXPECT_TRUE(contentsShown(*carousel_->Stages[11]));
    EXPECT_TRUE(contentsShown(*carousel_->Stages[10]));
    EXPECT_FALSE(contentsShown(*carousel_->Stages[0]));
    EXPECT_FALSE(contentsShown(*carousel_->Stages[5]));
    for (size_t i = 1; i < carousel_->Stages.size(); ++i)
        EXPECT_GT(carousel_->Stages[i]->transform().WorldPosition().x,
                  carousel_->Stages[i - 1]->transform().WorldPosition().x)
            << "panel " << i << " lost its place";

    // Back to the first stage: its contents come back, the far end's go.
    carousel_->SelectStage(*carousel_->Stages[0], true, 0.3f);
    host_.RunFor(1000ms);
    EXPECT_LT(carousel_->Stages[0]->DistanceFromCenter(), 1.0f);
    EXPECT_TRUE(contentsShown(*carousel_->Stages[0]));
    EXPECT_FALSE(contentsShown(*carousel_->Stages[11]));
}

// On a night stage (dark background, bright game colour) the selected cell is filled with
// the bright colour: its number must not be drawn in that same colour.
TEST_F(HomeFixture, TheSelectedCellsNumberStandsOffItsFillOnANightStage) {
    BuildCatalogue({4}, gamelevel::Theme("#141a2e", "#f2c14e"));
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    LoadHome();
    host_.RunFor(300ms);
    auto& cell = *carousel_->Stages[0]->LevelCells[0];
    ASSERT_EQ(cell.State, CellState::SELECTED);
    const auto fill = cell.Background->GetComponent<engine::Image>()->color;
    const auto number = cell.LevelNumLabel->GetComponent<engine::Label>()->color;
    EXPECT_FALSE(fill.r == number.r && fill.g == number.g && fill.b == number.b);
    EXPECT_LT(number.r + number.g + number.b, 1.0f) << "a dark number on the bright fill";
}

// Stage S0 holds levels 0 and 1, stage S1 levels 2 and 3; S0 pays 10 coins when finished.
class UnlockTest : public HomeFixture {
protected:
    void WinLevel(int index) {
        auto* level = LevelCatalogue::GetLevel(index);
        level->Unlock();
        level->SaveScore(600);
        GameManager::SetSelectedLevel(level);
    }
    // A restart: the scene goes, the class-wide state is forgotten and read again.
    void Restart() {
        auto empty = engine::SceneManager::Current().LoadSceneFromText("Empty", R"({"objects": []})");
        ASSERT_TRUE(host_.RunUntil([&] { return empty.IsCompleted(); }, 100));
        ResetPlayState();
        ResetHomeState();
        Player::ResetStatics();
        BuildCatalogue({2, 2});
        GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(1));
    }
};

TEST_F(UnlockTest, AFinishedStagePaysItsRewardOnceAndTheCarouselMovesOn) {
    BuildCatalogue({2, 2});
    WinLevel(1);
    const int balance = Player::GetBalance();
    std::vector<std::string> unlocked;
    auto listen = Carousel::StageUnlockEvent.Connect([&](const std::string& id) { unlocked.push_back(id); });
    LoadHome();
    // The reward comes about 2.5 s after the carousel is ready, before the level opens.
    host_.RunFor(2000ms);
    EXPECT_EQ(Player::GetBalance(), balance);
    ASSERT_TRUE(host_.RunUntil([&] { return Player::GetBalance() != balance; }, 120));
    EXPECT_EQ(Player::GetBalance(), balance + 10);
    EXPECT_FALSE(LevelCatalogue::GetLevel(2)->Unlocked);
    ASSERT_TRUE(host_.RunUntil([&] { return LevelCatalogue::GetLevel(2)->Unlocked; }, 600));
    host_.RunFor(1000ms);
    EXPECT_EQ(unlocked, std::vector<std::string>{"S1"});
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(2));
    EXPECT_FALSE(LevelCatalogue::GetLevel(3)->Unlocked);
    EXPECT_EQ(Player::GetBalance(), balance + 10);
    EXPECT_TRUE(StageReward::IsPaid("S0"));
    auto* next = carousel_->GetStage("S1");
    ASSERT_NE(next, nullptr);
    EXPECT_LT(next->DistanceFromCenter(), 1.0f) << "the next stage is centred";
    EXPECT_EQ(next->LevelCells[0]->State, CellState::SELECTED);

    // Home again: nothing left to unlock, nothing paid.
    Navigator::ResetStates({GameState::IN_GAME});
    carousel_->gameObject().SetActive(false);
    carousel_->gameObject().SetActive(true);
    Navigator::ResetStates({GameState::HOMESOLO});
    host_.RunFor(4000ms);
    EXPECT_EQ(Player::GetBalance(), balance + 10);
    EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(UnlockTest, ARestartAfterThePaymentPlaysTheSequenceAgainWithoutPayingTwice) {
    BuildCatalogue({2, 2});
    WinLevel(1);
    const int balance = Player::GetBalance();
    LoadHome();
    ASSERT_TRUE(host_.RunUntil([&] { return Player::GetBalance() != balance; }, 400));
    ASSERT_FALSE(LevelCatalogue::GetLevel(2)->Unlocked);
    Restart();
    ASSERT_FALSE(LevelCatalogue::GetLevel(2)->Unlocked) << "the unlock was not stored";
    ASSERT_EQ(Player::GetBalance(), balance + 10);

    std::vector<std::string> unlocked;
    auto listen = Carousel::StageUnlockEvent.Connect([&](const std::string& id) { unlocked.push_back(id); });
    LoadHome();
    ASSERT_TRUE(host_.RunUntil([&] { return LevelCatalogue::GetLevel(2)->Unlocked; }, 600));
    host_.RunFor(1000ms);
    EXPECT_EQ(Player::GetBalance(), balance + 10);
    EXPECT_EQ(unlocked, std::vector<std::string>{"S1"}) << "the carousel still moves on";
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(2));
}

TEST_F(UnlockTest, AWinInsideAStageOpensTheNextLevelAfterASecondWithItsSound) {
    BuildCatalogue({2, 2});
    WinLevel(0);
    const int balance = Player::GetBalance();
    AudioPlayer::Reset();
    LoadHome();
    host_.RunFor(700ms);
    EXPECT_FALSE(LevelCatalogue::GetLevel(1)->Unlocked);
    EXPECT_EQ(GameManager::Level, LevelCatalogue::GetLevel(1)) << "selected at once, opened a second later";
    host_.RunFor(600ms);
    EXPECT_TRUE(LevelCatalogue::GetLevel(1)->Unlocked);
    EXPECT_FALSE(LevelCatalogue::GetLevel(2)->Unlocked);
    EXPECT_EQ(Player::GetBalance(), balance);
    const auto& played = AudioPlayer::History();
    EXPECT_NE(std::find(played.begin(), played.end(), Clip::HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT), played.end());
}

}  // namespace
}  // namespace quillrun::testing
