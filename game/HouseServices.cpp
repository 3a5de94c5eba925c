/*
 * Copies the deployment's advert key and attribution token into their classes, then installs the
 * advert network and a store whose callback turns a product id into localized confirmation text.
 */
#include "game/HouseServices.hpp"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/store/IAPManager.hpp"
#include "economy/store/StoreCoinPackItem.hpp"
#include "platform/ads/HouseAdNetwork.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "player/Deployment.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

// The settings are read during this call, so Deployment::Set has to run first, as the browser's
// main does.
void UseHouseServices() {
    // The advert key and attribution token are the deployment's; without its settings the
    // scene's values serve.
    AdsManagerMediation::DeployedKey() = Deployment::Settings().ad_key;
    AnalyticsService::DeployedToken() = Deployment::Settings().attribution_token;
    platform::AdNetwork::Set(std::make_shared<platform::HouseAdNetwork>());
    auto store = std::make_shared<platform::DesktopPurchaseService>();
    store->DescribeProduct = [](const std::string& productId) {
        auto item = IAPManager::GetBoDescription(productId);
        // An id without a description falls through to the coin text, with a count of 0.
        if (item && item->remove_ads)
            return LocalizationManager::GetString("store.confirm.remove-ads");
        // The translated pattern is known only at run time, so a malformed one throws here instead
        // of failing the build.
        return fmt::format(fmt::runtime(LocalizationManager::GetString("store.confirm.coins")),
                           StoreCoinPackItem::FormatReward(item ? item->coin_count : 0));
    };
    platform::PurchaseService::Set(store);
}

}  // namespace quillrun
