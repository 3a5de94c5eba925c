/*
 * Tests for voucher links: how a code is read from a URL, and how the service looks the code up,
 * redeems it and pays the coins. The parsing cases need only the configured web host, while the
 * service tests run against a local HTTPS server with fake vouchers. A payment takes two requests,
 * lookup and then redeem, and the balance may change only after both succeed. Links reach the
 * service in three ways: by a direct call, as the launch link, or from a second start of the game
 * over a socket.
 */
#include <gtest/gtest.h>

#include "engine/link/DeepLinks.hpp"
#include "player/vouchers/DeeplinkService.hpp"
#include "tests/player/BackendFixture.hpp"
#include "tests/player/FakeVouchers.hpp"

namespace {

using namespace std::chrono_literals;

using quillrun::DeeplinkService;
using quillrun::Player;

struct LinkCase {
    const char* name;
    const char* url;
    // No value means the text is no voucher link of this host. An empty string means it is one,
    // but with nothing after the last slash.
    std::optional<std::string> code;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class VoucherLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        quillrun::DeploymentSettings settings;
        settings.web_host = "quillrun.localhost";
        quillrun::Deployment::Set(settings);
    }
    void TearDown() override { quillrun::Deployment::Reset(); }
};

// The code ends at the first character that is not a letter, digit or underscore: "ABC/more" gives
// ABC, "X1 now" gives X1, and GIFT_50 stays whole.
TEST_P(VoucherLinks, CodeIsTheWordRunAfterCoupon) {
    EXPECT_EQ(DeeplinkService::GetVoucherCode(GetParam().url), GetParam().code);
}

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoucherLinks,
    ::testing::Values(
        LinkCase{"Web", "https://quillrun.localhost/quillrun/coupon/GIFT_50", "GIFT_50"},
        LinkCase{"Scheme", "quillrun://quillrun.localhost/quillrun/coupon/abc9", "abc9"},
        LinkCase{"PathGoesOn", "https://quillrun.localhost/quillrun/coupon/ABC/more", "ABC"},
        LinkCase{"EmptyCode", "https://quillrun.localhost/quillrun/coupon/", ""},
        LinkCase{"InsideText", "open https://quillrun.localhost/quillrun/coupon/X1 now, or Y", "X1"},
        LinkCase{
            "FirstOfTwo",
            "https://quillrun.localhost/quillrun/coupon/ONE https://quillrun.localhost/quillrun/coupon/TWO",
            "ONE"},
        LinkCase{"DotIsLiteral", "https://quillrunXlocalhost/quillrun/coupon/ABC", std::nullopt},
        LinkCase{"OtherHost", "https://evil.example/quillrun/coupon/ABC", std::nullopt},
        LinkCase{"PlainHttp", "http://quillrun.localhost/quillrun/coupon/ABC", std::nullopt},
        LinkCase{"NotAVoucher", "https://quillrun.localhost/quillrun/level/3", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class DeeplinkServiceTest : public testsupport::BackendFixture {
protected:
    // The voucher routes are installed before StartServer, as the base fixture asks. Clearing the
    // deep links keeps a launch link set by one test from reaching the next.
    void SetUp() override {
        BackendFixture::SetUp();
        engine::DeepLinks::Reset();
        vouchers.Install(*server);
        vouchers.Add("GIFT", 50);
        StartServer();
    }
    void TearDown() override {
        engine::DeepLinks::Reset();
        BackendFixture::TearDown();
    }
    DeeplinkService& MakeService() {
        auto& service = engine::GameObject::Create("Links").AddComponent<DeeplinkService>();
        // Gives the new component its first frames, in which it can pick up a launch link set
        // beforehand.
        host.RunFrames(2);
        return service;
    }
    std::size_t Requests(const std::string& path) const { return server->Requests(path).size(); }

    testsupport::FakeVouchers vouchers;
};

// A voucher link of another host is someone else's page: nothing is asked of any server, and
// the player is told why nothing happened; a link that is no voucher stays silent.
TEST_F(DeeplinkServiceTest, AVoucherLinkOfAnotherHostIsToldToThePlayer) {
    auto& service = MakeService();
    std::vector<std::string> told;
    // The hook is static and captures the local `told` by reference, so it has to be cleared
    // before this test returns.
    DeeplinkService::Tell() = [&told](const std::string& key) { told.push_back(key); };
    service.onDeepLinkActivated("https://evil.example/quillrun/coupon/GIFT");
    service.onDeepLinkActivated("https://evil.example/quillrun/level/3");
    DeeplinkService::Tell() = nullptr;
    host.RunFrames(2);
    // Exactly one message for two links: the foreign voucher is reported, the level link is not.
    EXPECT_EQ(told, std::vector<std::string>{DeeplinkService::kForeignLinkKey});
    EXPECT_EQ(Requests("/coupon-code/GIFT"), 0u);
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(DeeplinkServiceTest, AVoucherPaysOnce) {
    auto& service = MakeService();
    int before = Player::GetBalance();
    Await(service.UseVoucher("GIFT"));
    EXPECT_EQ(Player::GetBalance(), before + 50);
    // The second use is still looked up, but the answer says it is redeemed, so the service stops
    // before the redeem request and the balance stays at +50.
    Await(service.UseVoucher("GIFT"));
    EXPECT_EQ(Player::GetBalance(), before + 50) << "redeemed: nothing more";
    EXPECT_EQ(Requests("/coupon-code/GIFT/redeem"), 1u) << "no redeem request for a used voucher";
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(DeeplinkServiceTest, NoCoinsWithoutBothAnswers) {
    auto& service = MakeService();
    int before = Player::GetBalance();
    Await(service.UseVoucher("NOPE"));
    EXPECT_TRUE(Warned("DeeplinkService: voucher NOPE not looked up: HTTP status 404"));
    Await(service.UseVoucher(""));
    EXPECT_EQ(Requests("/coupon-code/"), 1u) << "an empty code is looked up as it is";
    // Only the redeem step fails from here on. GIFT is still found by the lookup, so this covers a
    // voucher that is valid but was never confirmed as used, and it must pay nothing.
    vouchers.FailRedeem(503);
    Await(service.UseVoucher("GIFT"));
    EXPECT_TRUE(Warned("DeeplinkService: voucher GIFT not redeemed: HTTP status 503"));
    EXPECT_EQ(Player::GetBalance(), before);
    // Refusals by the server are logged as warnings, as checked above, and must leave no error
    // lines.
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(DeeplinkServiceTest, TheLaunchLinkWaitsSixSecondsAndAHandedOverOneGoesAtOnce) {
    // Set before the service exists, because a launch link is what the service finds when it
    // starts, not something sent to it later.
    engine::DeepLinks::SetLaunchLink("https://quillrun.localhost/quillrun/coupon/GIFT");
    vouchers.Add("MORE", 20);
    int before = Player::GetBalance();
    MakeService();
    // Stops 100 ms short of the delay, when not even the lookup may have been sent.
    host.RunFor(DeeplinkService::kLaunchDelay - 100ms);
    EXPECT_EQ(Requests("/coupon-code/GIFT"), 0u);
    // The answers come from a real server, so this waits by wall clock for the balance and not for
    // a fixed number of frames.
    auto paid = testsupport::RunUntilWall(
        host, [&] { return Player::GetBalance() == before + 50; }, 5000);
    EXPECT_TRUE(paid.done);

    // A second start hands its link over the data folder's socket.
    engine::LinkListener listener(dir.Path());
    ASSERT_TRUE(listener.Listening()) << listener.Problem();
    // Handed-over links are taken in only when the listener is polled, here before the updates of
    // a frame, so the host has to keep running for the link to arrive.
    auto poll = host.GetEngine().BeforeUpdate.Connect([&listener] { listener.Poll(); });
    ASSERT_TRUE(
        engine::DeepLinks::SendToRunning(dir.Path(), "quillrun://quillrun.localhost/quillrun/coupon/MORE"));
    // The sum includes both vouchers: 50 from GIFT and 20 from MORE.
    paid = testsupport::RunUntilWall(
        host, [&] { return Player::GetBalance() == before + 70; }, 5000);
    EXPECT_TRUE(paid.done);
    // Few frames may pass before the payment, which shows that the launch delay is not applied to
    // a handed-over link.
    EXPECT_LT(paid.frames, 60);
}

TEST(DeepLinks, NobodyListeningIsToldToTheSender) {
    // A fresh folder has no listener in it, so the hand-over must return false and give the reason
    // through `problem`.
    testsupport::TempDir dir;
    std::string problem;
    EXPECT_FALSE(engine::DeepLinks::SendToRunning(dir.Path(), "https://x/quillrun/coupon/A", &problem));
    EXPECT_FALSE(problem.empty());
}

}  // namespace
