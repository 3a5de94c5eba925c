// Kills a buying child with SIGKILL at seeded moments and checks that every purchase left
// both its coins and its receipt or neither, and that a restart charges and credits nothing twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "catalogue/RemoteConfigService.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/task/Scheduler.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "player/Player.hpp"
#include "tests/economy/store/buyer/BuyerProtocol.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

using Clock = testsupport::ChildProcess::Clock;

// The buyer under test: each line it prints acknowledges one purchase as "index receipts".
class Buyer {
public:
    explicit Buyer(const std::string& store)
        : child_(QUILLRUN_PURCHASE_BUYER, {store}, [this](std::string_view line) {
              std::istringstream in{std::string(line)};
              int i = 0;
              in >> i >> lastReceipts_;
              acked_ = i + 1;
          }) {
        EXPECT_TRUE(child_.Started()) << "cannot start " << QUILLRUN_PURCHASE_BUYER;
    }
    // Reads until `purchases` were acknowledged or the deadline passes; false if it ended by itself.
    bool WaitFor(int purchases, Clock::time_point deadline) {
        return child_.WaitUntil([&] { return acked_ >= purchases; }, deadline);
    }
    int Kill() { return child_.Kill(); }
    int Acknowledged() const { return acked_; }
    // Receipts the buyer had when it last said so; -1 before its first purchase returned.
    long LastReceipts() const { return lastReceipts_; }

private:
    int acked_ = 0;
    long lastReceipts_ = -1;
    testsupport::ChildProcess child_;
};

// What the store holds must be what its receipts paid for, no more and no less.
void ExpectCoinsMatchReceipts(long atLeast) {
    auto receipts = platform::DesktopPurchaseService::Receipts();
    ASSERT_GE(static_cast<long>(receipts.size()), atLeast) << "an acknowledged purchase has no receipt";
    ASSERT_LE(static_cast<long>(receipts.size()), atLeast + 1) << "more receipts than purchases begun";
    long coins = RemoteConfigService::RemoteConfig::InitialCoinCount();
    bool ads = false;
    std::set<std::string> transactions;
    for (const auto& r : receipts) {
        EXPECT_FALSE(r.pending) << r.transactionId;
        EXPECT_TRUE(transactions.insert(r.transactionId).second) << "charged twice: " << r.transactionId;
        auto item = IAPManager::GetBoDescription(r.productId);
        ASSERT_TRUE(item) << r.productId;
        coins += item->coin_count;
        ads = ads || item->remove_ads;
    }
    Player::ResetStatics();
    EXPECT_EQ(Player::GetBalance(), coins) << "coins without their receipt, or a receipt without its coins";
    EXPECT_EQ(Player::GetIsPremium(), ads);
    EXPECT_EQ(engine::PrefsStore::GetInt(platform::DesktopPurchaseService::kNextTransactionKey, 1),
              static_cast<int>(receipts.size()) + 1);
}

TEST(PurchaseCrashTest, KillDuringPurchasesLeavesCoinsAndReceiptsTogether) {
    unsigned seed = 20261224;
    if (const char* s = std::getenv("QUILLRUN_TEST_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QUILLRUN_TEST_SEED)");
    std::mt19937 random(seed);
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    engine::Scheduler scheduler(1);
    long receiptsBefore = 0;
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            Buyer buyer(path);
            auto start = Clock::now();
            if (random() % 5 == 0) {
                // Some kills land while the buyer opens the store and restores from it.
                ASSERT_TRUE(buyer.WaitFor(1 << 30, start + std::chrono::milliseconds(random() % 150)));
            } else {
                int purchases = 1 + static_cast<int>(random() % 25);
                ASSERT_TRUE(buyer.WaitFor(purchases, start + std::chrono::seconds(20)));
                ASSERT_GE(buyer.Acknowledged(), purchases) << "buyer too slow or stuck";
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
            }
            int status = buyer.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "buyer ended by itself, " << status;
            receiptsBefore = std::max(receiptsBefore, buyer.LastReceipts());
        }
        ASSERT_TRUE(engine::PrefsStore::Open(path));
        auto text = engine::Resources::LoadText(IAPManager::kStoreResource);
        IAPManager::BOItems = BackOfficeIAPItem::ParseCatalogue(*text).Value();
        ExpectCoinsMatchReceipts(receiptsBefore);
        // A restart redelivers nothing already credited.
        auto before = platform::DesktopPurchaseService::Receipts().size();
        int balance = Player::GetBalance();
        auto service = buyer::StartStore();
        scheduler.Tick(engine::TimePoint{});
        EXPECT_EQ(platform::DesktopPurchaseService::Receipts().size(), before);
        EXPECT_EQ(Player::GetBalance(), balance);
        receiptsBefore = static_cast<long>(before);
        engine::PrefsStore::Close();
        Player::ResetStatics();
        IAPManager::Reset();
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace quillrun
