/*
 * Tests the store from the text of its catalogue to the coins on the player's balance. The first
 * tests call parsing and formatting directly; the later ones run a headless engine over a
 * preferences file in a temporary directory. A purchase goes from the service's Complete to the
 * game's listener, which credits the player, and leaves a receipt in the preferences that the next
 * start of the store reads. The catalogue, listener, player, navigator and current purchase
 * service are static state, so fixtures reset them around a test. The screen tests swap in a
 * service that stays silent until told to answer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "economy/store/StoreCoinPackItem.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/GameComponents.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "platform/purchase/PurchaseConfirmDialog.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/economy/store/buyer/BuyerProtocol.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

// Digits are grouped from the right with a plain space: 12500 is cut into 12 and 500 and gives "12
// 500". 999 and 1000 sit on either side of the first separator, and 100000 fills two whole groups,
// which must not produce a leading space.
TEST(StoreCatalogueTest, FormatRewardGroupsDigitsByThree) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1 000"},
        {12500, "12 500"}, {1000000, "1 000 000"}, {100000, "100 000"}};
    for (auto [reward, text] : cases)
        EXPECT_EQ(StoreCoinPackItem::FormatReward(reward), text) << reward;
}

TEST(StoreCatalogueTest, EntriesReadWithoutRegardToCaseAndMissingMembersDefault) {
    // The first entry spells its keys in mixed case, the second has nothing but its sku, so the
    // same parse shows both the matching of keys and the defaults.
    auto items = BackOfficeIAPItem::ParseCatalogue(
        R"([{"COIN_COUNT": 900, "Sku_Android": "p1", "Details_Label": {"fr": "-20 %"}}, {"sku_android": "p2"}])");
    ASSERT_TRUE(items.Ok()) << items.Error();
    ASSERT_EQ(items.Value().size(), 2u);
    EXPECT_EQ(items.Value()[0].coin_count, 900);
    EXPECT_FALSE(items.Value()[0].remove_ads);
    EXPECT_EQ(items.Value()[1].coin_count, 0);
    EXPECT_FALSE(items.Value()[1].details_label);
    // One bad entry fails the whole catalogue instead of being skipped. A missing sku or a
    // negative coin count is an error, while a missing coin count, as in "p2" above, is read as 0.
    for (const char* bad :
         {"{}", "[1]", R"([{"sku_android": "p", "coin_count": "many"}])", R"([{"coin_count": 5}])",
          R"([{"sku_android": "p", "coin_count": -5}])", "not json"})
        EXPECT_FALSE(BackOfficeIAPItem::ParseCatalogue(bad).Ok()) << bad;
}

struct DiscountCase {
    const char* culture;
    // Empty when the item has no text for the culture or for its parent.
    std::optional<std::string> text;
};

TEST(StoreCatalogueTest, DiscountTextFallsBackToTheParentCulture) {
    // The item has a text for "fr" alone. "fr-FR" is not found as it stands and is cut back to
    // "fr"; "en-GB" finds neither itself nor "en" and must give nothing, not the French text.
    BackOfficeIAPItem item(1, true, {}, {}, false, "p", std::map<std::string, std::string>{{"fr", "remise"}});
    const DiscountCase cases[] = {{"fr-FR", "remise"}, {"fr", "remise"}, {"en-GB", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(item.GetLocalizedDiscount(c.culture), c.text) << c.culture;
    // The removal of adverts is built in code and not read from the catalogue: it has no discount
    // texts, and its coin count of 0 keeps its purchase from adding to the balance.
    EXPECT_FALSE(BackOfficeIAPItem::RemoveAdsItem().GetLocalizedDiscount("fr-FR"));
    EXPECT_TRUE(BackOfficeIAPItem::RemoveAdsItem().remove_ads);
    EXPECT_EQ(BackOfficeIAPItem::RemoveAdsItem().coin_count, 0);
}

struct PriceCase {
    const char* culture;
    // Written with plain spaces, as the test replaces the special ones before it compares.
    const char* price;  // of the 500-coin pack
};

// The desktop store over a real player store, with the game's listener.
class DesktopStoreTest : public ::testing::Test {
protected:
    // Preferences, player, navigator and store manager are static and would carry over from the
    // test before, so they are reset here as well as in TearDown, over a preferences file in this
    // test's own directory.
    void SetUp() override {
        ResetPlayState();
        IAPManager::Reset();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        Player::ResetStatics();
        Navigator::Reset();
        // Scenes loaded from text name their components by type, such as "IAPManager", and the
        // registry must know these before a scene is loaded.
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        // The game's catalogue download goes to the network in real time, which a headless
        // run outpaces: the store here reads the shipped catalogue at once.
        IAPManager::DownloadCatalogue() = nullptr;
    }
    // Runs before the members are destroyed, so the preferences file is closed while its directory
    // still exists.
    void TearDown() override {
        IAPManager::DownloadCatalogue() = nullptr;
        IAPManager::Reset();
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Close();
    }
    // A (re)start of the store, as at each launch of the game.
    std::shared_ptr<platform::DesktopPurchaseService> Start() {
        // Drops what the earlier start left in the manager. The preferences and the player are not
        // touched, so receipts and balance carry over as they would between launches. StartStore
        // then reads the shipped catalogue again, which also undoes a test's changes to BOItems.
        IAPManager::Reset();
        auto service = buyer::StartStore();
        // The listener's answer arrives at the next tick; without this step the caller would get a
        // store that has not finished starting.
        host_.Step();
        return service;
    }

    // Declared before the host so that it is destroyed after it.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

class PriceTest : public DesktopStoreTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTest, PricesAreTheStoresTextsInThePlayersCurrency) {
    auto text = engine::Resources::LoadText(IAPManager::kStoreResource);
    IAPManager::BOItems = BackOfficeIAPItem::ParseCatalogue(*text).Value();
    // The service is set up by hand because StartStore always asks for "en-US", while here the
    // culture is what varies. The product can be looked up straight after Initialize, with no step
    // of the host.
    auto service = std::make_shared<platform::DesktopPurchaseService>();
    service->Initialize({{"brontel.quillrun.coins500", platform::ProductType::Consumable}},
                        GetParam().culture, IAPManager::Listener());
    ASSERT_NE(service->GetProduct("brontel.quillrun.coins500"), nullptr);
    // ICU puts a narrow no-break space in some cultures' prices; compare on plain spaces.
    std::string price = service->GetProduct("brontel.quillrun.coins500")->metadata.localizedPriceString;
    // Both characters take several bytes in UTF-8 (three for U+202F, two for U+00A0), so the
    // replacement must cover nbsp.size() bytes and not one. The search starts again after each
    // replacement and ends because a plain space no longer matches.
    for (std::string nbsp : {"\u202F", "\u00A0"}) {
        for (size_t at; (at = price.find(nbsp)) != std::string::npos;)
            price.replace(at, nbsp.size(), " ");
    }
    EXPECT_EQ(price, GetParam().price);
}

// ja-JP expects the same dollar price as en-US: a culture without a price of its own is not left
// without one.
INSTANTIATE_TEST_SUITE_P(Cultures, PriceTest,
                         ::testing::Values(PriceCase{"en-US", "$0.99"}, PriceCase{"de-DE", "0,99 €"},
                                           PriceCase{"fr-FR", "0,99 €"}, PriceCase{"en-GB", "£0.89"},
                                           PriceCase{"pt-BR", "R$ 4,90"}, PriceCase{"ja-JP", "$0.99"}));

struct DownloadCase {
    const char* name;
    std::optional<std::string> downloaded;  // none: no answer
    // Number of items the fetch must return: 1 from the downloaded text, or the 4 packs of the
    // shipped catalogue.
    size_t packs;
};

class CatalogueDownloadTest : public DesktopStoreTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(CatalogueDownloadTest, TheDownloadedCatalogueServesAndAnythingElseFallsBackToTheShippedCopy) {
    auto downloaded = GetParam().downloaded;
    // The coroutine reads its text from the closure's capture, not from a copy in its own frame,
    // so the closure must outlive the task. The hook is therefore cleared at the end, once the
    // task has completed.
    IAPManager::DownloadCatalogue() = [downloaded]() -> engine::Task<std::optional<std::string>> {
        co_return downloaded;
    };
    auto items = IAPManager::FetchStoreItems();
    // The limit turns a fetch that never completes into a failed test instead of a hang.
    ASSERT_TRUE(host_.RunUntil([&] { return items.IsCompleted(); }, 10));
    EXPECT_EQ(items.Result().size(), GetParam().packs);
    IAPManager::DownloadCatalogue() = nullptr;
}

// "<html>" is not JSON, and the bad entry is valid JSON without a sku. Both fail in ParseCatalogue
// and must end like no answer at all, with the 4 shipped packs.
INSTANTIATE_TEST_SUITE_P(Answers, CatalogueDownloadTest,
                         ::testing::Values(DownloadCase{"downloaded",
                                                        R"([{"sku_android": "p1", "coin_count": 10}])", 1},
                                           DownloadCase{"no_answer", std::nullopt, 4},
                                           DownloadCase{"not_a_catalogue", "<html>", 4},
                                           DownloadCase{"bad_entry", R"([{"coin_count": 10}])", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopStoreTest, EveryShippedPackHasADesktopPrice) {
    auto service = Start();
    ASSERT_TRUE(IAPManager::StoreController());
    ASSERT_FALSE(IAPManager::BOItems.empty());
    for (const auto& item : IAPManager::BOItems)
        EXPECT_NE(service->GetProduct(item.sku_android), nullptr) << item.sku_android;
    // Checked apart from the loop because StartStore adds the removal of adverts itself, beside
    // the packs of the catalogue.
    EXPECT_NE(service->GetProduct(BackOfficeIAPItem::kRemoveAdsId), nullptr);
}

TEST_F(DesktopStoreTest, APurchaseCreditsItsCoinsOnceWithItsReceipt) {
    auto service = Start();
    int before = Player::GetBalance();
    // The coins are credited before Complete returns, so the balance can be read without a step of
    // the host.
    service->Complete("brontel.quillrun.coins1200");
    EXPECT_EQ(Player::GetBalance(), before + 1200);
    auto receipts = platform::DesktopPurchaseService::Receipts();
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].productId, "brontel.quillrun.coins1200");
    // A receipt that is no longer pending has been credited. It stays in the list, and this flag
    // is what keeps the restart below from paying it out again.
    EXPECT_FALSE(receipts[0].pending);
    EXPECT_EQ(AnalyticsService::TrackedEvents(), (std::vector<std::string>{"purchase completed"}));
    EXPECT_FALSE(Player::GetIsPremium());
    Start();
    EXPECT_EQ(Player::GetBalance(), before + 1200) << "a restart credits a consumable nothing again";
}

struct DamagedReceipts {
    const char* name;
    const char* stored;
    // Entries that are objects count even when their members are unusable.
    size_t readable;  // receipts read back before the new purchase
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DamagedReceipts& c, std::ostream* os) {
    *os << c.name;
}

class DamagedReceiptsTest : public DesktopStoreTest, public ::testing::WithParamInterface<DamagedReceipts> {};

// Found by fuzzing: a receipt member of the wrong type stopped the game at the store's start.
TEST_P(DamagedReceiptsTest, AreReadAsFarAsTheyGoAndTheNextPurchaseIsStillCredited) {
    // Must be stored before Start, since the start of the store already reads the receipts.
    engine::PrefsStore::SetString(platform::DesktopPurchaseService::kReceiptsKey, GetParam().stored);
    EXPECT_EQ(platform::DesktopPurchaseService::Receipts().size(), GetParam().readable);
    auto service = Start();
    int before = Player::GetBalance();
    service->Complete("brontel.quillrun.coins1200");
    EXPECT_EQ(Player::GetBalance(), before + 1200);
    auto receipts = platform::DesktopPurchaseService::Receipts();
    ASSERT_FALSE(receipts.empty());
    // New receipts go to the end of the list, after those that could still be read.
    EXPECT_EQ(receipts.back().productId, "brontel.quillrun.coins1200");
}

// In the first case the entry is an object whose members have the wrong types, so it still counts
// as 1 receipt. Entries that are not objects are dropped, and a stored value that is not a list
// reads as no receipts.
INSTANTIATE_TEST_SUITE_P(
    Stored, DamagedReceiptsTest,
    ::testing::Values(
        DamagedReceipts{
            "MembersOfTheWrongType",
            R"([{"transaction":5,"product":"brontel.quillrun.coins1","time":"noon","pending":"yes"}])", 1},
        DamagedReceipts{"NotObjects", R"([1,"two",null,[3]])", 0},
        DamagedReceipts{"NotAList", R"({"transaction":"T-1"})", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopStoreTest, RemovingAdsIsRestoredFromItsReceiptOnANewProfile) {
    auto service = Start();
    int before = Player::GetBalance();
    service->Complete(BackOfficeIAPItem::kRemoveAdsId);
    EXPECT_TRUE(Player::GetIsPremium());
    EXPECT_EQ(engine::PrefsStore::GetInt("ADSREMOVED"), 1);
    // The removal of adverts changes flags and no coins; the same balance is expected again after
    // the restore.
    EXPECT_EQ(Player::GetBalance(), before);
    // The profile's flags are lost (a reset profile); the receipt is not.
    engine::PrefsStore::DeleteKey("IS_PREMIUM_USER");
    engine::PrefsStore::DeleteKey("ADSREMOVED");
    // The player keeps the flag in memory too; without this reset it could still report premium
    // after the keys are deleted.
    Player::ResetStatics();
    ASSERT_FALSE(Player::GetIsPremium());
    // Forgets the event of the purchase above, so that the check for no events further down sees
    // the restore alone.
    AnalyticsService::Reset();
    Start();
    EXPECT_TRUE(Player::GetIsPremium());
    EXPECT_EQ(engine::PrefsStore::GetInt("ADSREMOVED"), 1);
    EXPECT_EQ(Player::GetBalance(), before);
    EXPECT_TRUE(AnalyticsService::TrackedEvents().empty()) << "a restore is no new purchase";
    EXPECT_EQ(platform::DesktopPurchaseService::Receipts().size(), 1u);
}

TEST_F(DesktopStoreTest, APurchaseTheCatalogueDoesNotKnowWaitsAndIsCreditedOnceItDoes) {
    auto service = Start();
    int before = Player::GetBalance();
    // Priced by the store, gone from this run's catalogue.
    std::erase_if(IAPManager::BOItems,
                  [](auto& item) { return item.sku_android == "brontel.quillrun.coins3500"; });
    // The service still knows the product from Start, so the purchase goes through, but the
    // manager no longer finds how many coins it is worth. The receipt is then kept as pending
    // instead of being lost or credited with 0.
    service->Complete("brontel.quillrun.coins3500");
    EXPECT_EQ(Player::GetBalance(), before);
    ASSERT_EQ(platform::DesktopPurchaseService::Receipts().size(), 1u);
    EXPECT_TRUE(platform::DesktopPurchaseService::Receipts()[0].pending);
    // Reads the shipped catalogue again, which brings the pack back, so the pending receipt is
    // delivered and adds its 3500 coins.
    Start();
    EXPECT_EQ(Player::GetBalance(), before + 3500);
    EXPECT_FALSE(platform::DesktopPurchaseService::Receipts()[0].pending);
    // A further start shows that the delivery cleared the pending mark: the balance stays at
    // before + 3500, not before + 7000.
    Start();
    EXPECT_EQ(Player::GetBalance(), before + 3500);
}

TEST_F(DesktopStoreTest, TheConfirmationDialogBuysOnlyWhenConfirmed) {
    auto loaded = engine::SceneManager::Current().LoadSceneFromText(
        "Store",
        R"({"objects": [{"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    auto service = Start();
    // The manager's InitiatePurchase goes to the service set here, which asks through the dialog
    // instead of completing at once.
    platform::PurchaseService::Set(service);
    int before = Player::GetBalance();
    // Looked up afresh at each use, because the dialog's object goes away when it closes and a
    // kept pointer would dangle. Gives null while no dialog is open.
    auto dialog = [] {
        auto* object = engine::World::Current().FindPath("Canvas/PurchaseConfirm");
        return object ? object->GetComponent<platform::PurchaseConfirmDialog>() : nullptr;
    };
    IAPManager::InitiatePurchase("brontel.quillrun.coins500");
    host_.Step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->PriceLabel->Text(), "$0.99");
    dialog()->CancelButton->onClick.Invoke();
    // The closed dialog leaves the scene during the step, so the lookup is made after it.
    host_.Step();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(Player::GetBalance(), before);
    EXPECT_TRUE(platform::DesktopPurchaseService::Receipts().empty());
    IAPManager::InitiatePurchase("brontel.quillrun.coins500");
    host_.Step();
    ASSERT_NE(dialog(), nullptr);
    dialog()->ConfirmButton->onClick.Invoke();
    host_.Step();
    EXPECT_EQ(Player::GetBalance(), before + 500);
    EXPECT_EQ(platform::DesktopPurchaseService::Receipts().size(), 1u);
    // The fixture's TearDown does not clear the current service, so a test that sets one removes
    // it itself.
    platform::PurchaseService::Reset();
}

// The confirmation pictures what is bought: coins for a pack, the store's no-adverts picture for the
// removal of adverts.
TEST_F(DesktopStoreTest, TheConfirmationPicturesWhatIsBought) {
    auto loaded = engine::SceneManager::Current().LoadSceneFromText(
        "Store",
        R"({"objects": [{"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    auto service = Start();
    platform::PurchaseService::Set(service);
    for (const auto& [product, picture] :
         {std::pair{"brontel.quillrun.coins500", "pictures/play/coin"},
          std::pair{BackOfficeIAPItem::kRemoveAdsId, "pictures/no-video"}}) {
        IAPManager::InitiatePurchase(product);
        host_.Step();
        auto* icon = engine::World::Current().FindPath("Canvas/PurchaseConfirm/Panel/Icon");
        ASSERT_NE(icon, nullptr) << product;
        EXPECT_EQ(icon->GetComponent<engine::Image>()->Sprite(), picture) << product;
        // Cancelled so that nothing is bought and the next round finds its own dialog at the same
        // path, not this one.
        engine::World::Current().FindPath("Canvas/PurchaseConfirm")->GetComponent<platform::PurchaseConfirmDialog>()
            ->CancelButton->onClick.Invoke();
        host_.Step();
    }
    platform::PurchaseService::Reset();
}

// Never answers: the purchase service of a phone still starting.
class SilentPurchaseService : public platform::PurchaseService {
public:
    void Initialize(std::vector<platform::ProductDefinition>, std::string,
                    std::weak_ptr<platform::PurchaseListener> listener) override {
        listener_ = listener;
    }
    const platform::Product* GetProduct(std::string_view) const override { return nullptr; }
    void InitiatePurchase(std::string_view) override {}
    // Plays the moment the phone's service becomes ready. The listener is held weakly, so this
    // does nothing if it is already gone.
    void Answer() {
        if (auto l = listener_.lock())
            l->OnInitialized();
    }

private:
    std::weak_ptr<platform::PurchaseListener> listener_;
};

class StoreScreenTest : public DesktopStoreTest {
protected:
    void SetUp() override {
        DesktopStoreTest::SetUp();
        service_ = std::make_shared<SilentPurchaseService>();
        // Set before the scene loads, so that the store started by the scene registers its
        // listener with the silent service.
        platform::PurchaseService::Set(service_);
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Store", R"({"objects": [
          {"name": "Services", "components": [{"type": "Navigator"}, {"type": "IAPManager"}]},
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "children": [
            {"name": "Store", "template": "screens/Store", "active": false},
            {"name": "Loading", "template": "screens/Loading", "active": false}]}]})");
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        host_.RunFor(300ms);
        // Opens the store above the home screen. As the service has not answered, the loading
        // state is on top by the time SetUp ends, which the tests below start from.
        Navigator::ResetStates({GameState::HOME, GameState::STORE});
        host_.RunFor(500ms);
    }
    void TearDown() override {
        platform::PurchaseService::Reset();
        DesktopStoreTest::TearDown();
    }
    std::shared_ptr<SilentPurchaseService> service_;
};

TEST_F(StoreScreenTest, LoadingCoversTheStoreUntilThePurchaseServiceIsReady) {
    EXPECT_TRUE(Navigator::HasState({GameState::LOADING}));
    // Until here both states are present: loading lies over the store and does not replace it, so
    // the answer has just the cover to remove.
    service_->Answer();
    host_.RunFor(300ms);
    EXPECT_FALSE(Navigator::HasState({GameState::LOADING}));
    EXPECT_TRUE(Navigator::HasState({GameState::STORE}));
}

TEST_F(StoreScreenTest, TheRemoveAdsOfferGoesTheFrameAfterThePlayerBecomesPremium) {
    auto* row = engine::World::Current().FindPath("Canvas/Store/Panel/NoAds/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->ActiveSelf());
    // Sets the flag directly, without a purchase: the row follows the player's state and not an
    // event from the store.
    Player::SetIsPremium(true);
    host_.Step();
    EXPECT_FALSE(row->ActiveSelf());
}

// Once bought, the removal of adverts leaves no empty block: the panel closes up around the
// packs, which keep their places under the header.
TEST_F(StoreScreenTest, ThePanelClosesUpOnceTheAdvertsAreRemoved) {
    auto* panel = engine::World::Current().FindPath("Canvas/Store/Panel");
    auto* last = engine::World::Current().FindPath("Canvas/Store/Panel/Pack3");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(last, nullptr);
    // World y grows upwards, so this is the distance from the panel's lower edge to that of the
    // last pack.
    auto gapUnder = [&] { return last->transform().WorldRect().y - panel->transform().WorldRect().y; };
    const float before = gapUnder();
    const float top = panel->transform().WorldRect().YMax() - last->transform().WorldRect().YMax();
    Player::SetIsPremium(true);
    host_.RunFor(100ms);
    // Both limits must hold: with a gap of 500 before, the first asks for less than 200 and the
    // second for less than 120.
    EXPECT_LT(gapUnder(), before - 300) << "the offer's place is given back";
    EXPECT_LT(gapUnder(), 120) << "only the panel's margin is left under the last pack";
    // Measured from the upper edges, so the packs may move with the panel but not within it,
    // beyond a tolerance of 1.
    EXPECT_NEAR(panel->transform().WorldRect().YMax() - last->transform().WorldRect().YMax(), top, 1);
}

TEST_F(StoreScreenTest, TappingTheBusyIndicatorLeavesTheStore) {
    ASSERT_TRUE(Navigator::HasState({GameState::LOADING}));
    auto* busy = engine::World::Current().FindPath("Canvas/Loading/Panel/Busy");
    ASSERT_NE(busy, nullptr);
    // The service never answers in this test, so the tap is the way out. Both states must go, as
    // removing the loading state alone would uncover a store that is not ready.
    busy->GetComponent<engine::Button>()->onClick.Invoke();
    host_.RunFor(300ms);
    EXPECT_FALSE(Navigator::HasState({GameState::LOADING}));
    EXPECT_FALSE(Navigator::HasState({GameState::STORE}));
}

}  // namespace
}  // namespace quillrun
