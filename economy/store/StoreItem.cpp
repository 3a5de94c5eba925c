/*
 * Gives a store product its buy button and its price. OnCreate connects the click once, while each
 * enabling starts a routine that waits for the purchase service and then calls Refresh.
 */
#include "economy/store/StoreItem.hpp"

#include "economy/store/IAPManager.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void StoreItem::Fields(engine::FieldVisitor& v) {
    v.Field("PriceLabel", PriceLabel).Field("itemId", itemId);
}

void StoreItem::OnCreate() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<StoreItem>(this);
    click_ = button->onClick.Connect([self] {
        // Going through the reference makes a click do nothing once the item can no longer be
        // reached.
        if (auto* me = self.Get())
            me->Buy();
    });
}

void StoreItem::Buy() {
    IAPManager::InitiatePurchase(itemId);
}

void StoreItem::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> { co_await ShowPrice(); });
}

engine::Task<void> StoreItem::ShowPrice() {
    if (!IAPManager::Instance())
        co_return;
    co_await IAPManager::WaitInitialization();
    // A virtual call: a derived item fills in its own labels at this point too.
    Refresh();
}

void StoreItem::Refresh() {
    auto* product = IAPManager::GetStoreDescription(itemId);
    if (auto* label = PriceLabel.Get(); label && product)
        label->SetText(product->metadata.localizedPriceString);
}

}  // namespace quillrun
