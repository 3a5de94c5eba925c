#include "economy/store/StoreItem.hpp"

#include "economy/store/IAPManager.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "presentation/localization/LocalizationManager.hpp"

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
    Refresh();
}

void StoreItem::Refresh() {
    auto* product = IAPManager::GetStoreDescription(itemId);
    if (auto* label = PriceLabel.Get(); label && product)
        label->SetText(product->metadata.localizedPriceString);
}

void StoreCoinPackItem::Fields(engine::FieldVisitor& v) {
    StoreItem::Fields(v);
    v.Field("RewardLabel", RewardLabel)
        .Field("DiscountLabel", DiscountLabel)
        .Field("DiscountTag", DiscountTag);
}

std::string StoreCoinPackItem::FormatReward(int reward) {
    std::string digits = std::to_string(reward < 0 ? -static_cast<long long>(reward) : reward);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return reward < 0 ? "-" + out : out;
}

void StoreCoinPackItem::OnEnable() {
    StoreItem::OnEnable();
}

void StoreCoinPackItem::Refresh() {
    StoreItem::Refresh();
    auto item = IAPManager::GetBoDescription(itemId);
    if (!item)
        return;
    if (auto* label = RewardLabel.Get())
        label->SetText(FormatReward(item->coin_count));
    bool hasDetails = item->details_label.has_value();
    auto discount = item->GetLocalizedDiscount(LocalizationManager::GetSystemIsoLanguage(true));
    if (auto* label = DiscountLabel.Get()) {
        label->gameObject().SetActive(hasDetails);
        label->SetText(discount ? *discount : LocalizationManager::GetString("store.no-discount"));
    }
    if (auto* tag = DiscountTag.Get())
        tag->SetActive(discount.has_value());
}

}  // namespace quillrun
