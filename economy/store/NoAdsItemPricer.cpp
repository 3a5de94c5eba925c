/*
 * Writes the store's localised price for advert removal on a label at each enabling, once the
 * purchase service is ready.
 */
#include "economy/store/NoAdsItemPricer.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void NoAdsItemPricer::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        if (!IAPManager::Instance())
            co_return;
        // A standard exception from the wait or the lookup ends in the empty handler, so the label
        // keeps the text it had.
        try {
            co_await IAPManager::WaitInitialization();
            auto* product = IAPManager::GetStoreDescription(BackOfficeIAPItem::kRemoveAdsId);
            auto* label = gameObject().GetComponent<engine::Label>();
            // An unknown product or an object without a label changes nothing.
            if (product && label)
                label->SetText(product->metadata.localizedPriceString);
        } catch (const std::exception&) {
        }
    });
}

}  // namespace quillrun
