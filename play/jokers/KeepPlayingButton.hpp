#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class Label;
}  // namespace engine

namespace quillrun {

// The rescue offer after a failed card: free with a video while its countdown runs, then
// for coins followed by an interstitial.
class KeepPlayingButton : public engine::Component {
public:
    enum class ButtonState { AD_COUNTDOWN = 0, MUST_PAY = 1 };

    static constexpr float kFreeSeconds = 4.99f;
    static constexpr float kFaceFadeSeconds = 0.2f;

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> Coin;
    engine::Ref<engine::Label> CountdownLabel;
    engine::Ref<engine::CanvasGroup> CountDownUI;
    engine::Ref<engine::CanvasGroup> WithCoinUI;
    engine::Ref<engine::GameObject> VideoIcon;
    float AdCountdown = 0;
    ButtonState State = ButtonState::AD_COUNTDOWN;

    void SetAdMode();
    void SetCoinMode();
    // Continues the failed game and goes back to it.
    static void Rescue();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "KeepPlayingButton"; }

protected:
    void OnEnable() override { SetAdMode(); }
    void Update() override;

private:
    void WatchVideo();
    engine::Task<void> PayAndRescue();

    engine::Ref<engine::AudioSource> countdownSound_;
    engine::ScopedConnection click_;
    engine::Tween countdownFade_;
    engine::Tween coinFade_;
};

}  // namespace quillrun
