/*
 * Offers one rewarded video per showing: OnEnable rearms the button and connects the click, Press
 * disconnects it and asks for an advert, and the advert's callback hides the offer and pays Amount
 * through the wallet. The callbacks hold a Ref and test it, because the component can be destroyed
 * before they run.
 */
#include "economy/video/RewardVideoOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "play/GameManager.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void RewardVideoOnClick::Fields(engine::FieldVisitor& v) {
    v.Field("Coin", Coin).Field("StateToRemove", StateToRemove).Field("HasStateToRemove", HasStateToRemove);
}

int RewardVideoOnClick::Amount() const {
    return GameManager::Level ? GameManager::Level->LevelDescriptor().CoinReward : 0;
}

void RewardVideoOnClick::OnEnable() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    // A new showing of its screen allows one press again.
    button->interactable = true;
    // Undoes the hiding that a paid video left from an earlier showing.
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    auto self = engine::Ref<RewardVideoOnClick>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->Press();
    });
}

void RewardVideoOnClick::Press() {
    click_.Disconnect();
    // One press per showing: the button says so instead of staying live and doing nothing.
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->interactable = false;
    auto self = engine::Ref<RewardVideoOnClick>(this);
    RewardedAdManager::PresentAd([self] {
        auto* me = self.Get();
        if (!me)
            return;
        // Paid: the offer is used up, so it goes.
        if (auto* group = me->gameObject().GetComponent<engine::CanvasGroup>()) {
            // Hidden through the group, with the object left active; blocksRaycasts goes too,
            // since an invisible group could still catch taps.
            group->alpha = 0;
            group->blocksRaycasts = false;
        }
        engine::Vec2 from =
            me->Coin ? me->Coin->transform().WorldPosition() : me->transform().WorldPosition();
        // Copied out now, because the component may be destroyed while the coins are in the air.
        bool remove = me->HasStateToRemove;
        GameState state = me->StateToRemove;
        auto flight = Wallet::Collect(me->Amount(), from);
        (void)engine::Launch([flight, remove, state]() mutable -> engine::Task<void> {
            // The wallet credits the coins before they fly, so the wait delays only the state's
            // removal and the event, not the payment.
            co_await flight;
            if (remove)
                Navigator::RemoveStates({state});
            AnalyticsService::TrackEvent("RWD completed");
        });
    });
}

}  // namespace quillrun
