/*
 * Runs the wallet in a headless engine, with a preferences database in a temporary directory, and
 * checks both the stored balance and what the player sees. A credit or a payment changes the
 * balance in Player at once; coins, label and pulse follow as the host is stepped. Tests therefore
 * read the balance straight after a call but run the host before looking at the label. Player,
 * Navigator and the store outlive a test, so the fixture clears them around it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "economy/wallet/AnimatableCoin.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

class WalletTest : public ::testing::Test {
protected:
    // The component types are registered before the scene loads, since its text names them. The
    // load completes over host steps, so it is awaited before a test looks up Canvas or Wallet.
    void SetUp() override {
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Wallet", R"({"objects": [
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920], "position": [540, 960]},
           "children": [{"name": "Wallet", "transform": {"position": [300, 850]}, "components": [{"type": "Wallet"}],
                         "children": [{"name": "Coin", "components": [{"type": "AnimatableCoin"}]}]}]}]})");
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        host_.Step();
    }
    void TearDown() override {
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Close();
    }
    static bool Played(Clip clip) {
        const auto& h = AudioPlayer::History();
        return std::find(h.begin(), h.end(), clip) != h.end();
    }
    // Coins in flight are direct children of the canvas, while the Coin in the scene text sits
    // under Wallet and is not counted. A destroyed coin can still be listed while its removal is
    // pending, so those are left out.
    static size_t FlyingCoins() {
        size_t n = 0;
        auto* canvas = engine::GameObject::FindWithTag("Canvas");
        for (size_t i = 0; i < canvas->ChildCount(); ++i) {
            if (canvas->Child(i).Name() == "Coin" && !canvas->Child(i).IsDestroyPending())
                ++n;
        }
        return n;
    }

    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

struct SpendCase {
    int balance;
    bool paid;
    int left;
};

class WalletSpendTest : public WalletTest, public ::testing::WithParamInterface<SpendCase> {};

// The price is 10 in each case: a balance of 10 pays exactly, while 9 is kept and opens the store.
TEST_P(WalletSpendTest, SpendSucceedsOnlyWhenTheBalanceCoversIt) {
    Player::SetBalance(GetParam().balance);
    EXPECT_EQ(Wallet::Spend(10), GetParam().paid);
    EXPECT_EQ(Player::GetBalance(), GetParam().left);
    EXPECT_EQ(Navigator::HasState({GameState::STORE}), !GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Balances, WalletSpendTest,
                         ::testing::Values(SpendCase{10, true, 0}, SpendCase{9, false, 9},
                                           SpendCase{100, true, 90}));

struct CollectCase {
    const char* name;
    int stored;  // BALANCE as found in the store
    int collected;
    int balance;
    bool logged;  // a negative stored balance is refused with a log line
};

class WalletCollectTest : public WalletTest, public ::testing::WithParamInterface<CollectCase> {};

// The balance is written straight to the store, and resetting Player's statics makes it read that
// value instead of one it already holds. Memory and store must then agree.
TEST_P(WalletCollectTest, BalanceHoldsAtTheLimitsAndNeverReadsNegative) {
    engine::PrefsStore::SetInt("BALANCE", GetParam().stored);
    Player::ResetStatics();
    Wallet::Collect(GetParam().collected);
    EXPECT_EQ(Player::GetBalance(), GetParam().balance);
    EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE"), GetParam().balance);
    EXPECT_EQ(engine::Log::Contains(engine::Log::Level::Error, "Player: stored BALANCE is negative"),
              GetParam().logged);
}

// JustBelowIt starts 7 under the largest int, so adding 50 has to stop at 2147483647 instead of
// overflowing. A negative stored balance counts as 0, so -40 plus 10 gives 10.
INSTANTIATE_TEST_SUITE_P(Balances, WalletCollectTest,
                         ::testing::Values(CollectCase{"Ordinary", 120, 10, 130, false},
                                           CollectCase{"AtTheLargestInt", 2147483647, 10, 2147483647, false},
                                           CollectCase{"JustBelowIt", 2147483640, 50, 2147483647, false},
                                           CollectCase{"NegativeStored", -40, 10, 10, true},
                                           CollectCase{"SmallestIntStored", -2147483647 - 1, 15, 15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalletTest, AnimatedSpendThatCannotBePaidEndsAtOnceWithoutSound) {
    Player::SetBalance(5);
    auto task = Wallet::Spend(50, engine::Vec2{100, 100});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_FALSE(Played(Clip::CASH_IN));
    EXPECT_EQ(FlyingCoins(), 0u);
}

TEST_F(WalletTest, CollectingNothingPlaysTheSoundAndFliesNoCoin) {
    auto task = Wallet::Collect(0, engine::Vec2{100, 100});
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(Played(Clip::CASH_IN));
    EXPECT_EQ(FlyingCoins(), 0u);
}

// The label runs behind the balance, so the first two seconds let it settle on 100. A credit of
// 100 lies between 50 and 134, which gives ten coins. When the flight ends, after about 1200 ms,
// the label is still counting, and 600 ms more must bring it to 200.
TEST_F(WalletTest, CreditOfAHundredFliesTenCoinsAndTheLabelCountsUp) {
    Player::SetBalance(100);
    host_.RunFor(2000ms);
    ASSERT_EQ(Wallet::ShownNumber(), 100);
    const engine::TimePoint t0 = engine::Clock::Current().Now();
    auto task = Wallet::Collect(100, engine::Vec2{540, 200});
    EXPECT_EQ(Player::GetBalance(), 200) << "the balance changes before the coins fly";
    host_.Step();
    EXPECT_EQ(FlyingCoins(), 10u);
    host_.RunUntil([&] { return task.IsCompleted(); }, 500);
    EXPECT_NEAR((engine::Clock::Current().Now() - t0).count(), 1200, 40);
    EXPECT_EQ(FlyingCoins(), 0u) << "each coin goes when it arrives";
    int midway = Wallet::ShownNumber();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 200);
    host_.RunFor(600ms);
    EXPECT_EQ(Wallet::ShownNumber(), 200);
}

TEST_F(WalletTest, TwoQuickCreditsEndOnTheFinalBalance) {
    Player::SetBalance(0);
    host_.RunFor(2000ms);
    Wallet::Collect(30);
    host_.RunFor(300ms);
    Wallet::Collect(70);
    host_.RunFor(2500ms);
    EXPECT_EQ(Wallet::ShownNumber(), 100);
    EXPECT_EQ(Wallet::Balance, 100);
}

engine::GameObject& WalletObject() {
    return *engine::GameObject::FindWithTag("Canvas")->FindChild("Wallet");
}

TEST_F(WalletTest, FlightWhoseCoinsAreDestroyedStillCompletes) {
    auto task = Wallet::Collect(100, engine::Vec2{540, 200});
    host_.Step();
    ASSERT_GT(FlyingCoins(), 0u);
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        if (canvas->Child(i).Name() == "Coin")
            engine::GameObject::Destroy(canvas->Child(i));
    }
    host_.RunUntil([&] { return task.IsCompleted(); }, 100);
    EXPECT_TRUE(task.IsCompleted()) << "the hint, rescue and bin await this flight";
}

// The count from 100 to 500 is cut off after 500 ms. A label that merely stopped would keep a
// number in between, so disabling has to finish the count.
TEST_F(WalletTest, LabelShowsTheWholeBalanceWhenDisabledMidCount) {
    Player::SetBalance(100);
    host_.RunFor(2000ms);
    Wallet::Collect(400);
    host_.RunFor(500ms);
    ASSERT_LT(Wallet::ShownNumber(), 500);
    WalletObject().SetActive(false);
    host_.RunFor(100ms);
    EXPECT_EQ(Wallet::ShownNumber(), 500);
}

// The second credit comes 250 ms after the first, to lay one pulse over another. A pulse that took
// the enlarged scale as its resting size would end above 1.
TEST_F(WalletTest, OverlappingPulsesEndAtFullSize) {
    Player::SetBalance(100);
    host_.RunFor(2000ms);
    Wallet::Collect(10);
    host_.RunFor(250ms);
    Wallet::Collect(10);
    host_.RunFor(3000ms);
    EXPECT_NEAR(WalletObject().transform().localScale.x, 1.0f, 1e-4);
    EXPECT_NEAR(WalletObject().transform().localScale.y, 1.0f, 1e-4);
}

// Nothing steps the host between the credit and the query, so a write put off to a later frame
// would be missed. A second SQLite connection sees committed data, not a transaction still open on
// the first.
TEST_F(WalletTest, BalanceChangeIsOnDiskWhenItHappens) {
    Wallet::Collect(123);
    int expected = Player::GetBalance();
    // Another connection sees what a crash right now would leave.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir_.File("prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'BALANCE'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), expected);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Neighbouring amounts pin the steps: 49 gives 8 coins and 50 gives 10. From 7 on, the next steps
// start at 19, 50 and 135, each roughly 2.7 times the one before. Zero and negative amounts give
// no coin.
TEST(AnimatableCoinTest, CoinCountGrowsWithTheLogarithmOfTheAmount) {
    const std::pair<int, int> cases[] = {{0, 0},   {-3, 0},   {1, 2},    {2, 2},     {3, 4},
                                         {6, 4},   {7, 6},    {18, 6},   {19, 8},    {49, 8},
                                         {50, 10}, {134, 10}, {135, 12}, {1000, 16}, {5000, 18}};
    for (auto [amount, coins] : cases)
        EXPECT_EQ(AnimatableCoin::CoinCount(amount), coins) << amount;
}

}  // namespace
}  // namespace quillrun
