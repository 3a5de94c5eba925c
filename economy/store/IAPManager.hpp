#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "economy/store/BackOfficeIAPItem.hpp"
#include "platform/purchase/PurchaseService.hpp"

namespace quillrun {

enum class IAPInitResult { FAILURE = 0, SUCCESS = 1 };

// The store's service: reads the store catalogue, registers its products with the purchase
// service, and credits what is bought. Crediting happens inside the purchase service's store
// transaction, so coins and receipt reach the disk together or not at all.
class IAPManager : public AInGameSingleton<IAPManager> {
public:
    static constexpr const char* kStoreResource = "store";
    static inline const std::string environment = "production";

    // The store catalogue in force this run.
    static std::vector<BackOfficeIAPItem> BOItems;
    // Completed once by the first initialisation outcome.
    static engine::Task<IAPInitResult> IAPInitTask();
    // True once the purchase service reported success.
    static bool StoreController();
    // Downloads the online catalogue (set by the game when it has a client); none here.
    static std::function<engine::Task<std::optional<std::string>>()>& DownloadCatalogue();

    static engine::Task<std::vector<BackOfficeIAPItem>> FetchStoreItems();
    static const platform::Product* GetStoreDescription(const std::string& id);
    static std::optional<BackOfficeIAPItem> GetBoDescription(const std::string& id);
    static void InitiatePurchase(const std::string& id);

    // The purchase service's callbacks.
    static void OnInitialized();
    static void OnInitializeFailed(platform::InitializationFailureReason reason, std::string_view message);
    static platform::PurchaseProcessingResult ProcessPurchase(const platform::Purchase& purchase);
    static void OnPurchaseFailed(std::string_view productId, platform::PurchaseFailureReason reason);
    // The listener handed to the purchase service (lives as long as the process).
    static std::shared_ptr<platform::PurchaseListener> Listener();

    static void Reset();
    std::string TypeName() const override { return "IAPManager"; }

protected:
    engine::Task<void> Initialize() override;
};

}  // namespace quillrun
