#include "platform/purchase/PurchaseService.hpp"

#include "engine/task/Scheduler.hpp"

namespace platform {

std::string_view ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new reason lacks a name.
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

namespace {

// No store on this machine: initialisation fails, nothing can be bought.
class UnavailablePurchaseService : public PurchaseService {
public:
    void Initialize(std::vector<ProductDefinition>, std::string,
                    std::weak_ptr<PurchaseListener> listener) override {
        // Posted so that the listener hears nothing before Initialize returns. The weak pointer
        // lets the listener disappear in the meantime.
        engine::Scheduler::Current().Post([listener] {
            if (auto l = listener.lock())
                l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                      "no purchase service");
        });
    }
    const Product* GetProduct(std::string_view) const override { return nullptr; }
    // Does nothing at all, not even OnPurchaseFailed, so a caller must not wait for an answer
    // here.
    void InitiatePurchase(std::string_view) override {}
};

// A local static is built on first use, so other static objects can reach the slot during their
// own construction.
std::shared_ptr<PurchaseService>& Slot() {
    static std::shared_ptr<PurchaseService> service;
    return service;
}

}  // namespace

// The reference stays valid only while the service is owned: Set and Reset drop the slot's share,
// so callers should not keep it across them.
PurchaseService& PurchaseService::Current() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<UnavailablePurchaseService>();
    return *slot;
}

void PurchaseService::Set(std::shared_ptr<PurchaseService> service) {
    // Setting null acts like Reset: the next Current creates the unavailable service again.
    Slot() = std::move(service);
}

void PurchaseService::Reset() {
    Slot().reset();
}

}  // namespace platform
