#pragma once

#include <memory>
#include <string>

#include "economy/store/IAPManager.hpp"
#include "engine/core/Resources.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"

// What the purchase crash test's buyer buys, and the store start it shares with the test.
namespace buyer {

inline std::string ProductAt(int i) {
    static const char* kProducts[] = {"brontel.quillrun.coins500", "brontel.quillrun.coins1200",
                                      "brontel.quillrun.coins500", "brontel.quillrun.ads"};
    return kProducts[i % 4];
}

// The shipped catalogue and the desktop store, initialised with the game's listener (the
// listener's answer arrives at the next scheduler tick).
inline std::shared_ptr<platform::DesktopPurchaseService> StartStore() {
    auto text = engine::Resources::LoadText(quillrun::IAPManager::kStoreResource);
    if (!text)
        return nullptr;
    auto items = quillrun::BackOfficeIAPItem::ParseCatalogue(*text);
    if (!items.Ok())
        return nullptr;
    quillrun::IAPManager::BOItems = std::move(items).Value();
    std::vector<platform::ProductDefinition> products{
        {"brontel.quillrun.ads", platform::ProductType::NonConsumable}};
    for (const auto& item : quillrun::IAPManager::BOItems)
        products.push_back({item.sku_android, platform::ProductType::Consumable});
    auto service = std::make_shared<platform::DesktopPurchaseService>();
    service->Initialize(std::move(products), "en-US", quillrun::IAPManager::Listener());
    return service;
}

}  // namespace buyer
