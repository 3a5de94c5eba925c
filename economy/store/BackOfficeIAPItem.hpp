#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"

namespace quillrun {

// One entry of the store catalogue: a product and what buying it gives.
struct BackOfficeIAPItem {
    static constexpr const char* kRemoveAdsId = "brontel.quillrun.ads";

    int coin_count = 0;
    bool consumable = false;
    std::optional<std::string> image_name;
    std::optional<std::string> price_usd;
    bool remove_ads = false;
    std::string sku_android;
    // Discount text per culture name ("fr-FR", "fr"); none when the pack has no discount.
    std::optional<std::map<std::string, std::string>> details_label;

    BackOfficeIAPItem() = default;
    BackOfficeIAPItem(int coin_count, bool consumable, std::optional<std::string> image_name,
                      std::optional<std::string> price_usd, bool remove_ads, std::string sku_android,
                      std::optional<std::map<std::string, std::string>> details_label);

    static BackOfficeIAPItem RemoveAdsItem();
    // The text for the culture, else for its parent culture ("fr" for "fr-FR"), else none.
    std::optional<std::string> GetLocalizedDiscount(const std::string& isoLanguageCode) const;

    // A catalogue document: an array of entries, member names matched without regard to case.
    // A catalogue is a dozen products; a document far larger is refused before it is parsed.
    static constexpr std::size_t kMaxCatalogueBytes = 256 * 1024;
    static engine::Result<std::vector<BackOfficeIAPItem>> ParseCatalogue(const std::string& text);
};

}  // namespace quillrun
