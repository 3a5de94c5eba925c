#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/GameObject.hpp"
#include "platform/purchase/PurchaseService.hpp"

namespace platform {

// One completed (or still undelivered) purchase, kept in the player's store.
struct Receipt {
    std::string transactionId;
    std::string productId;
    long long time = 0;    // Unix seconds
    bool pending = false;  // paid, not yet credited by the game
};

// The desktop's store: prices from a shipped price list in the player's currency, a
// confirmation dialog in the game, and a receipt per purchase in the player's store,
// written in the same store transaction in which the game credits it. A non-consumable
// is restored from its receipt at every start.
class DesktopPurchaseService : public PurchaseService,
                               public std::enable_shared_from_this<DesktopPurchaseService> {
public:
    static constexpr const char* kPricesResource = "store/desktop_prices.json";
    static constexpr const char* kDialogTemplate = "store/PurchaseConfirm";
    static constexpr const char* kReceiptsKey = "IAP_RECEIPTS";
    static constexpr const char* kNextTransactionKey = "IAP_NEXT_TRANSACTION";

    // The dialog's description of a product, in the player's language (set by the game).
    std::function<std::string(const std::string& productId)> DescribeProduct;

    void Initialize(std::vector<ProductDefinition> products, std::string culture,
                    std::weak_ptr<PurchaseListener> listener) override;
    const Product* GetProduct(std::string_view id) const override;
    // Opens the confirmation dialog; the answer completes or cancels the purchase.
    void InitiatePurchase(std::string_view id) override;

    // Charges and delivers a purchase, as the dialog's confirm does.
    void Complete(const std::string& productId);

    static std::vector<Receipt> Receipts();
    // The price text of `amount` in `currency` for `culture` ("de-DE", EUR -> "0,99 €").
    static std::string FormatPrice(double amount, const std::string& currency, const std::string& culture);
    // The currency of the culture's country (USD when it has none).
    static std::string CurrencyOf(const std::string& culture);

private:
    void Deliver(Purchase purchase, bool recordNew);
    void Fail(std::string_view productId, PurchaseFailureReason reason);
    std::weak_ptr<PurchaseListener> listener_;
    std::map<std::string, Product, std::less<>> products_;
    bool initialized_ = false;
    engine::Ref<engine::GameObject> dialog_;
};

}  // namespace platform
