/*
 * Runs the gift popup while it is enabled: OnEnable reads the amount and connects both buttons,
 * OnDisable disconnects them. The simple button pays directly, the double one goes through a
 * rewarded video, and both end in PayReward. That method credits the coins, marks the day as taken
 * and closes the popup once the flight is over.
 */
#include "economy/daily/DailyReward.hpp"

#include "app/navigation/Navigator.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/daily/DailyRewardScheduler.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "platform/clock/SystemClock.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void DailyReward::Fields(engine::FieldVisitor& v) {
    v.Field("SimpleRewardButton", SimpleRewardButton)
        .Field("DoubleRewardButton", DoubleRewardButton)
        .Field("Coin", Coin)
        .Field("RewardLabel", RewardLabel)
        .Field("RewardAmount", RewardAmount);
}

void DailyReward::OnEnable() {
    // Read again at each showing, so the label and both payouts use the same current amount.
    RewardAmount = static_cast<int>(RemoteConfigService::RemoteConfig::DailyCoinRewardB3());
    if (auto* label = RewardLabel.Get())
        label->SetText(std::to_string(RewardAmount));
    auto self = engine::Ref<DailyReward>(this);
    if (auto* button = SimpleRewardButton.Get()) {
        simple_ = button->onClick.Connect([self] {
            if (auto* me = self.Get())
                me->PayReward(me->RewardAmount);
        });
    }
    if (auto* button = DoubleRewardButton.Get()) {
        doubled_ = button->onClick.Connect([self] {
            if (auto* me = self.Get())
                me->DoubleRewardHandler();
        });
    }
}

void DailyReward::OnDisable() {
    simple_.Disconnect();
    doubled_.Disconnect();
}

void DailyReward::DoubleRewardHandler() {
    auto self = engine::Ref<DailyReward>(this);
    // With a RewardAmount of 50 the watched video pays 100. A video closed early pays nothing and
    // leaves both buttons connected, so the simple gift can still be taken.
    RewardedAdManager::PresentAd([self] {
        if (auto* me = self.Get())
            me->PayReward(me->RewardAmount * 2);
    });
}

void DailyReward::PayReward(int rewardAmount) {
    // A second tap pays nothing.
    simple_.Disconnect();
    doubled_.Disconnect();
    // The coins fly from the popup's own position when no Coin is assigned.
    engine::Vec2 from = Coin ? Coin->transform().WorldPosition() : transform().WorldPosition();
    // The day is marked taken with the credit itself, not after the flight: a popup closed
    // mid-flight must not offer (and pay) the same day's gift again.
    auto flight = Wallet::Collect(rewardAmount, from);
    DailyRewardScheduler::SetRewardDate(platform::SystemClock::Now());
    (void)engine::Launch([flight]() mutable -> engine::Task<void> {
        // The task holds the flight and not the component, so it can finish after the popup is
        // gone.
        co_await flight;
        Navigator::RemoveStates({GameState::DAILY_REWARD});
        AnalyticsService::TrackEvent("RWD completed");
        AnalyticsService::TrackEvent("RWD1 welcome");
    });
}

}  // namespace quillrun
