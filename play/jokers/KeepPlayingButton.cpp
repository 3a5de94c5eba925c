/*
 * Takes a rescue button through two modes. Enabling it enters ad mode: a sound plays, Update runs
 * AdCountdown down, and a click presents a rewarded ad. When the time is used up, Update switches
 * to coin mode, where a click spends coins and then presents an interstitial. Both ways lead to
 * the static Rescue, and each mode puts its own click handler into click_.
 */
#include "play/jokers/KeepPlayingButton.hpp"

#include <algorithm>
#include <string>

#include "app/navigation/Navigator.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

void KeepPlayingButton::Fields(engine::FieldVisitor& v) {
    v.Field("Button", Button)
        .Field("Coin", Coin)
        .Field("CountdownLabel", CountdownLabel)
        .Field("CountDownUI", CountDownUI)
        .Field("WithCoinUI", WithCoinUI)
        .Field("VideoIcon", VideoIcon)
        .Field("AdCountdown", AdCountdown)
        .Field("State", State);
}

void KeepPlayingButton::SetAdMode() {
    if (!Button)
        Button = gameObject().GetComponent<engine::Button>();
    // A fade still running from an earlier coin mode would go on writing alpha over the values set
    // below.
    countdownFade_.Kill();
    coinFade_.Kill();
    AdCountdown = kFreeSeconds;
    countdownSound_ = AudioPlayer::PlaySoundAndGetAudioSource(Clip::REWARD_COUNTDOWN);
    if (auto* face = CountDownUI.Get())
        face->alpha = 1;
    if (auto* face = WithCoinUI.Get())
        face->alpha = 0;
    if (auto* icon = VideoIcon.Get())
        icon->SetActive(true);
    State = ButtonState::AD_COUNTDOWN;
    auto* button = Button.Get();
    if (!button)
        return;
    button->interactable = true;
    // The handler holds a Ref and checks it at the click, so it doesn't rely on a raw pointer to
    // this component.
    auto self = engine::Ref<KeepPlayingButton>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            me->WatchVideo();
    });
}

void KeepPlayingButton::WatchVideo() {
    if (auto* sound = countdownSound_.Get())
        sound->Stop();
    // The callback captures nothing and Rescue is static, so it doesn't need this button to exist
    // when it runs.
    RewardedAdManager::PresentAd([] { Rescue(); });
}

void KeepPlayingButton::Update() {
    if (State != ButtonState::AD_COUNTDOWN)
        return;
    // Tested before the subtraction, so the mode changes on the update after the time has run out.
    if (AdCountdown <= 0) {
        SetCoinMode();
        return;
    }
    // The cast drops the fraction: 4.99 is shown as 4, and the last second is shown as 0.
    if (auto* label = CountdownLabel.Get())
        label->SetText(std::to_string(std::max(0, static_cast<int>(AdCountdown))));
    AdCountdown -= engine::Clock::Current().DeltaTime();
}

void KeepPlayingButton::SetCoinMode() {
    // An unassigned face gives an empty Tween. Otherwise the fade starts from the current alpha
    // and is linked to this component.
    auto fade = [this](engine::Ref<engine::CanvasGroup> face, float to) {
        auto* group = face.Get();
        if (!group)
            return engine::Tween();
        return engine::Tweens::Fade(
                   gameObject(), [face] { return face ? face->alpha : 0.0f; },
                   [face](float a) {
                       if (auto* g = face.Get())
                           g->alpha = a;
                   },
                   to, kFaceFadeSeconds)
            .SetLink(*this);
    };
    countdownFade_ = fade(CountDownUI, 0);
    coinFade_ = fade(WithCoinUI, 1);
    // Leaving AD_COUNTDOWN makes Update return early, so the fades are started once per countdown.
    State = ButtonState::MUST_PAY;
    if (auto* icon = VideoIcon.Get())
        icon->SetActive(false);
    auto* button = Button.Get();
    if (!button)
        return;
    auto self = engine::Ref<KeepPlayingButton>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            (void)me->StartRoutine([me] { return me->PayAndRescue(); });
    });
}

engine::Task<void> KeepPlayingButton::PayAndRescue() {
    auto self = engine::Ref<KeepPlayingButton>(this);
    // The button stays off while the wallet works, so a second click can't start another payment.
    if (auto* button = Button.Get())
        button->interactable = false;
    // The wallet gets the coin's position, or the button's own when no Coin is assigned.
    engine::Vec2 target = Coin ? Coin->transform().WorldPosition() : transform().WorldPosition();
    bool paid =
        co_await Wallet::Spend(static_cast<int>(RemoteConfigService::RemoteConfig::UndoJokerCost()), target);
    if (paid) {
        AnalyticsService::TrackEvent("OOPS-Reprendre-pieces");
        IntersticialManager::PresentAd([] { Rescue(); });
    }
    // The component may have gone during the wait, so it is reached through self again. The button
    // is switched back on whether or not the payment went through.
    if (auto* me = self.Get()) {
        if (auto* button = me->Button.Get())
            button->interactable = true;
    }
}

// The rescue flow is started but not awaited; the change to IN_GAME is requested right after.
void KeepPlayingButton::Rescue() {
    (void)GameManager::RunFlow([] { return GameManager::Rescue(); });
    Navigator::ResetStates({GameState::IN_GAME});
}

}  // namespace quillrun
