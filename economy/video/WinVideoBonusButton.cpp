/*
 * A press drops the click connection, presents a rewarded ad and, in the ad's callback, collects
 * the coins, waits for their flight and resets navigation to home. Each enable connects the click
 * again.
 */
#include "economy/video/WinVideoBonusButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void WinVideoBonusButton::Fields(engine::FieldVisitor& v) {
    v.Field("Button", Button).Field("Coin", Coin);
}

void WinVideoBonusButton::OnEnable() {
    // A button set by the scene field wins; otherwise the one on this object is used.
    if (!Button)
        Button = gameObject().GetComponent<engine::Button>();
    auto* button = Button.Get();
    if (!button)
        return;
    auto self = engine::Ref<WinVideoBonusButton>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->Press();
    });
}

void WinVideoBonusButton::Press() {
    click_.Disconnect();
    AnalyticsService::TrackEvent("RWD Completed");
    // Taken before the ad, so the callback carries a plain point and does not need this component
    // to be alive.
    engine::Vec2 from = Coin ? Coin->transform().WorldPosition() : transform().WorldPosition();
    RewardedAdManager::PresentAd([from] {
        auto flight = Wallet::Collect(
            static_cast<int>(RemoteConfigService::RemoteConfig::RewardVideoCoinCount()), from);
        (void)engine::Launch([flight]() mutable -> engine::Task<void> {
            // Going home waits for the last coin; with no coin to animate, Collect ends without a
            // flight.
            co_await flight;
            Navigator::ResetStates({GameState::HOME});
        });
    });
}

}  // namespace quillrun
