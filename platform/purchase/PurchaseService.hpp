#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    // The price as the platform's store shows it to this player ("0,99 €").
    std::string localizedPriceString;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
};

// A completed payment handed to the game. `restored`: an earlier purchase of a
// non-consumable found again at start, already paid for and already credited.
struct Purchase {
    std::string productId;
    std::string transactionId;
    bool restored = false;
};

enum class PurchaseProcessingResult { Complete, Pending };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    Unknown
};

std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

// What the purchase service calls back, on the main thread.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, std::string_view message) = 0;
    // Credits the purchase. Runs inside the store transaction that also records its receipt.
    virtual PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
    virtual void OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) = 0;
};

// The platform's in-app purchase service. A phone build brings the store's SDK behind it.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    // Registers the products; answers through the listener (never before returning).
    virtual void Initialize(std::vector<ProductDefinition> products, std::string culture,
                            std::weak_ptr<PurchaseListener> listener) = 0;
    // A registered product once initialised; null otherwise.
    virtual const Product* GetProduct(std::string_view id) const = 0;
    virtual void InitiatePurchase(std::string_view id) = 0;

    // The process-wide service: unavailable until Set.
    static PurchaseService& Current();
    static void Set(std::shared_ptr<PurchaseService> service);
    static void Reset();
};

}  // namespace platform
