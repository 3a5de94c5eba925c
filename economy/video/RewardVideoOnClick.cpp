/*
 * Pays the current level's coin reward for a watched video, then optionally removes a navigation
 * state. A press presents the advert, whose callback starts the wallet credit; the state change
 * and the analytics event follow when the coin flight ends.
 */
#include "economy/video/RewardVideoOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "play/GameManager.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void RewardVideoOnClick::Fields(engine::FieldVisitor& v) {
    v.Field("Coin", Coin).Field("StateToRemove", StateToRemove).Field("HasStateToRemove", HasStateToRemove);
}

int RewardVideoOnClick::Amount() const {
    // Without a current level the reward is 0.
    return GameManager::Level ? GameManager::Level->LevelDescriptor().CoinReward : 0;
}

void RewardVideoOnClick::OnEnable() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<RewardVideoOnClick>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->Press();
    });
}

void RewardVideoOnClick::Press() {
    // Dropping the connection before the advert opens blocks a second press; OnEnable connects it
    // again at the next showing.
    click_.Disconnect();
    auto self = engine::Ref<RewardVideoOnClick>(this);
    RewardedAdManager::PresentAd([self] {
        auto* me = self.Get();
        if (!me)
            return;
        engine::Vec2 from =
            me->Coin ? me->Coin->transform().WorldPosition() : me->transform().WorldPosition();
        // Copied into locals so that the routine below does not need the component, which may be
        // gone before the flight ends.
        bool remove = me->HasStateToRemove;
        GameState state = me->StateToRemove;
        // The amount is read when the reward arrives, not at the press.
        auto flight = Wallet::Collect(me->Amount(), from);
        (void)engine::Launch([flight, remove, state]() mutable -> engine::Task<void> {
            co_await flight;
            if (remove)
                Navigator::RemoveStates({state});
            AnalyticsService::TrackEvent("RWD completed");
        });
    });
}

}  // namespace quillrun
