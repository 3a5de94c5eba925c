/*
 * Fills a coin pack's entry from the back-office catalogue, on top of the price that the base
 * class shows. The base class calls Refresh after its wait for the purchase service.
 */
#include "economy/store/StoreCoinPackItem.hpp"

#include "economy/store/IAPManager.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void StoreCoinPackItem::Fields(engine::FieldVisitor& v) {
    StoreItem::Fields(v);
    v.Field("RewardLabel", RewardLabel)
        .Field("DiscountLabel", DiscountLabel)
        .Field("DiscountTag", DiscountTag);
}

std::string StoreCoinPackItem::FormatReward(int reward) {
    // Widened before negating, because the smallest int has no positive counterpart in int.
    std::string digits = std::to_string(reward < 0 ? -static_cast<long long>(reward) : reward);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: for 12345 that is i = 2,
        // giving "12 345".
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
    // Visibility follows the details and the text follows the language: a pack with details but no
    // discount for this language shows the no-discount text, with the tag hidden.
    if (auto* label = DiscountLabel.Get()) {
        label->gameObject().SetActive(hasDetails);
        label->SetText(discount ? *discount : LocalizationManager::GetString("store.no-discount"));
    }
    if (auto* tag = DiscountTag.Get())
        tag->SetActive(discount.has_value());
}

}  // namespace quillrun
