/*
 * Starts the purchase that removes adverts on a click, and checks the player's premium status
 * every frame so that the offer follows it without being told of a purchase.
 */
#include "economy/store/NoAdsButtonToggle.hpp"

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

void NoAdsButtonToggle::Fields(engine::FieldVisitor& v) {
    v.Field("Target", Target).Field("Block", Block);
}

void NoAdsButtonToggle::Start() {
    // With no Target the click is taken from the component's own object, but Update then returns
    // early and leaves Block alone too.
    auto* holder = Target ? Target.Get() : &gameObject();
    if (auto* button = holder->GetComponent<engine::Button>())
        click_ =
            button->onClick.Connect([] { IAPManager::InitiatePurchase(BackOfficeIAPItem::kRemoveAdsId); });
}

void NoAdsButtonToggle::Update() {
    auto* target = Target.Get();
    if (!target)
        return;
    bool show = !Player::isPremiumUser();
    if (target->ActiveSelf() != show)
        target->SetActive(show);
    if (auto* block = Block.Get(); block && block->ActiveSelf() != show)
        block->SetActive(show);
}

}  // namespace quillrun
