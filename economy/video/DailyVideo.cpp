/*
 * Pays coins for one rewarded video per UTC day. OnEnable works out availability from the stored
 * date, a click presents the advert, and the advert's callback reaches Reward, which credits the
 * wallet and stores the new date. IsAvailable links these steps, and Update copies it to the
 * button and its content.
 */
#include "economy/video/DailyVideo.hpp"

#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "platform/clock/SystemClock.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

using platform::SystemClock;

void DailyVideo::Fields(engine::FieldVisitor& v) {
    v.Field("Coin", Coin).Field("RewardLabel", RewardLabel).Field("Content", Content);
}

DailyVideo::TimePoint DailyVideo::LastVideoDate() {
    auto text = engine::PrefsStore::GetString(DAILY_VIDEO_KEY);
    // An unreadable text counts as never: the button stays usable.
    auto parsed = text.empty() ? std::nullopt : SystemClock::ParseUtc(text);
    // The smallest time lies before every midnight, so OnEnable finds the video available.
    return parsed ? *parsed : TimePoint::min();
}

void DailyVideo::OnEnable() {
    RewardCount = static_cast<int>(RemoteConfigService::RemoteConfig::RewardVideoCoinCount());
    // A reward at 23:50 UTC frees the video again ten minutes later, while one at 00:00 exactly
    // counts for the new day because the comparison is strict.
    IsAvailable = LastVideoDate() < SystemClock::UtcMidnight(SystemClock::Now());
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<DailyVideo>(this);
    click_ = button->onClick.Connect([self] {
        if (!self || !self->IsAvailable)
            return;
        RewardedAdManager::PresentAd([self] {
            if (auto* me = self.Get())
                me->Reward();
        });
    });
}

void DailyVideo::Update() {
    if (auto* content = Content.Get(); content && content->ActiveSelf() != IsAvailable)
        content->SetActive(IsAvailable);
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->interactable = IsAvailable;
    if (auto* label = RewardLabel.Get())
        label->SetText(std::to_string(RewardCount));
}

void DailyVideo::Reward() {
    // Checked again after the click: if two advert callbacks arrive, the first clears the flag and
    // the second pays nothing.
    if (!IsAvailable)
        return;
    engine::Vec2 from = Coin ? Coin->transform().WorldPosition() : transform().WorldPosition();
    // Stored with the credit: closing the home screen during the flight must not make
    // today's video payable twice.
    auto flight = Wallet::Collect(RewardCount, from);
    // The date is that of the reward, not of the click: an advert begun at 23:59 and rewarded at
    // 00:01 uses up the new day.
    engine::PrefsStore::SetString(DAILY_VIDEO_KEY, SystemClock::FormatUtc(SystemClock::Now()));
    IsAvailable = false;
    (void)engine::Launch([flight]() mutable -> engine::Task<void> {
        // Only the analytics event waits for the coins to land.
        co_await flight;
        AnalyticsService::TrackEvent("RWD completed");
    });
}

}  // namespace quillrun
