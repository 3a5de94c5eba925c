/*
 * Loads the store catalogue, registers its products with the purchase service and credits what the
 * service reports as bought. Initialize fetches the catalogue, hands the products and a listener
 * to the service, then waits for the first outcome. The listener passes each callback to a static
 * method here, and ProcessPurchase looks the product up in BOItems to decide what to give. The
 * readiness flag and the completion source live in one process-wide state, which Reset replaces.
 */
#include "economy/store/IAPManager.hpp"

#include "economy/ads/AdsManagerAbstract.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Player.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

std::vector<BackOfficeIAPItem> IAPManager::BOItems;

namespace {

struct InitState {
    std::shared_ptr<engine::TaskCompletionSource<IAPInitResult>> source =
        std::make_shared<engine::TaskCompletionSource<IAPInitResult>>();
    bool controller = false;
};

// Built at first use, so a caller may ask for the task before Initialize has run and still wait on
// the same source.
InitState& Init() {
    static InitState state;
    return state;
}

// Holds no state and calls only static methods, so one listener serves the whole process and stays
// valid across Reset.
class Forwarder : public platform::PurchaseListener {
public:
    void OnInitialized() override { IAPManager::OnInitialized(); }
    void OnInitializeFailed(platform::InitializationFailureReason reason, std::string_view message) override {
        IAPManager::OnInitializeFailed(reason, message);
    }
    platform::PurchaseProcessingResult ProcessPurchase(const platform::Purchase& purchase) override {
        return IAPManager::ProcessPurchase(purchase);
    }
    void OnPurchaseFailed(std::string_view productId, platform::PurchaseFailureReason reason) override {
        IAPManager::OnPurchaseFailed(productId, reason);
    }
};

}  // namespace

engine::Task<IAPInitResult> IAPManager::IAPInitTask() {
    return Init().source->Task();
}

bool IAPManager::StoreController() {
    return Init().controller;
}

std::shared_ptr<platform::PurchaseListener> IAPManager::Listener() {
    static auto listener = std::make_shared<Forwarder>();
    return listener;
}

std::function<engine::Task<std::optional<std::string>>()>& IAPManager::DownloadCatalogue() {
    static std::function<engine::Task<std::optional<std::string>>()> download;
    return download;
}

// A completed source keeps its first result, so a new start needs a fresh one. Tasks taken before
// the reset belong to the old source and don't see later outcomes.
void IAPManager::Reset() {
    BOItems.clear();
    Init() = InitState{};
}

// The downloaded catalogue wins when it parses, even as an empty array. With no downloader, no
// text or a parse error, the shipped one is used; if that fails too there is nothing to sell from,
// and the task throws.
engine::Task<std::vector<BackOfficeIAPItem>> IAPManager::FetchStoreItems() {
    if (DownloadCatalogue()) {
        auto text = co_await DownloadCatalogue()();
        if (text) {
            auto parsed = BackOfficeIAPItem::ParseCatalogue(*text);
            if (parsed.Ok())
                co_return std::move(parsed).Value();
            engine::Log::Debugf("IAPManager: {}", parsed.Error());
        }
    }
    engine::Log::Debug("Cant read from online file");
    auto shipped = engine::Resources::LoadText(kStoreResource, BackOfficeIAPItem::kMaxCatalogueBytes);
    if (!shipped)
        throw std::runtime_error("IAPManager: the shipped store catalogue: " + shipped.Error());
    auto parsed = BackOfficeIAPItem::ParseCatalogue(shipped.Value());
    if (!parsed.Ok())
        throw std::runtime_error("IAPManager: shipped catalogue: " + parsed.Error());
    co_return std::move(parsed).Value();
}

engine::Task<void> IAPManager::Initialize() {
    // Must be set before the service starts, since ProcessPurchase can only recognise a pack that
    // is already in BOItems.
    BOItems = co_await FetchStoreItems();
    std::vector<platform::ProductDefinition> products{
        {BackOfficeIAPItem::kRemoveAdsId, platform::ProductType::NonConsumable}};
    for (const auto& item : BOItems)
        products.push_back({item.sku_android, platform::ProductType::Consumable});
    platform::PurchaseService::Current().Initialize(
        std::move(products), LocalizationManager::GetSystemIsoLanguage(true), Listener());
    // Either outcome ends the wait: a failed initialisation arrives as a FAILURE result, which is
    // not examined here.
    co_await IAPInitTask();
}

void IAPManager::OnInitialized() {
    // Set before the task completes, so code resumed by it already finds StoreController true.
    // After an earlier failure the flag still turns true, while the task keeps FAILURE.
    Init().controller = true;
    Init().source->TrySetResult(IAPInitResult::SUCCESS);
}

void IAPManager::OnInitializeFailed(platform::InitializationFailureReason reason, std::string_view message) {
    engine::Log::Debugf("2.OnInitializeFailed:{},{}", platform::ReasonName(reason), message);
    Init().source->TrySetResult(IAPInitResult::FAILURE);
}

const platform::Product* IAPManager::GetStoreDescription(const std::string& id) {
    return StoreController() ? platform::PurchaseService::Current().GetProduct(id) : nullptr;
}

// The remove-ads id is answered before the catalogue is searched, so it works with an empty
// catalogue and an entry under that id cannot change it. For duplicate ids the first entry wins.
std::optional<BackOfficeIAPItem> IAPManager::GetBoDescription(const std::string& id) {
    if (id == BackOfficeIAPItem::kRemoveAdsId)
        return BackOfficeIAPItem::RemoveAdsItem();
    for (const auto& item : BOItems) {
        if (item.sku_android == id)
            return item;
    }
    return std::nullopt;
}

void IAPManager::InitiatePurchase(const std::string& id) {
    if (!StoreController()) {
        engine::Log::Debugf("IAPManager: {} not bought: the purchase service is not ready", id);
        return;
    }
    platform::PurchaseService::Current().InitiatePurchase(id);
    // Logs only that the request was handed over; the outcome comes through ProcessPurchase or
    // OnPurchaseFailed.
    engine::Log::Debug("InitiatePurchase Success");
}

platform::PurchaseProcessingResult IAPManager::ProcessPurchase(const platform::Purchase& purchase) {
    auto item = GetBoDescription(purchase.productId);
    if (!item) {
        // Paid for but unknown to this catalogue: kept undelivered, offered again next start.
        engine::Log::Errorf("IAPManager: bought {} is not in the store catalogue", purchase.productId);
        return platform::PurchaseProcessingResult::Pending;
    }
    // Done before the restored check, so a restored purchase removes adverts again, for instance
    // after the preferences were lost.
    if (item->remove_ads) {
        Player::SetIsPremium(true);
        engine::PrefsStore::SetInt(AdsManagerAbstract::KEYADSREMOVED, 1);
    }
    // Coins are credited for a new purchase only: a restored pack of 500 completes here and adds
    // nothing, or each restore would pay it out again.
    if (purchase.restored)
        return platform::PurchaseProcessingResult::Complete;
    Wallet::Collect(item->coin_count);
    AnalyticsService::TrackEvent("purchase completed");
    return platform::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(std::string_view productId, platform::PurchaseFailureReason reason) {
    engine::Log::Debugf("OnPurchaseFailed:{} ({})", platform::ReasonName(reason), productId);
}

}  // namespace quillrun
