/*
 * Runs one advert from its countdown to a single closing report. Start fills the countdown and
 * wires the close button, Update lowers remaining_ frame by frame and has Show redraw the label
 * and bar, and Close or OnDestroy hands the result to Closed. Whichever of those two comes first
 * sets closed_, which makes the other do nothing.
 */
#include "platform/ads/HouseAdPanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Clock.hpp"
#include "engine/ui/Button.hpp"

namespace platform {

void HouseAdPanel::Fields(engine::FieldVisitor& v) {
    v.Field("CountdownSeconds", CountdownSeconds)
        .Field("IsVideo", IsVideo)
        .Field("CountdownLabel", CountdownLabel)
        .Field("CloseButton", CloseButton)
        .Field("Progress", Progress)
        .Field("Variants", Variants)
        .Field("Spin", Spin)
        .Field("HideWhenDone", HideWhenDone);
}

void HouseAdPanel::ShowVariant(int index) {
    auto* variants = Variants.Get();
    if (!variants || variants->ChildCount() == 0)
        return;
    // Wraps a running counter over the children: with 3 variants, index 4 shows child 1. A
    // negative index counts as 0.
    size_t shown = static_cast<size_t>(std::max(index, 0)) % variants->ChildCount();
    for (size_t i = 0; i < variants->ChildCount(); ++i)
        variants->Child(i).SetActive(i == shown);
}

void HouseAdPanel::Start() {
    remaining_ = CountdownSeconds;
    if (auto* close = CloseButton.Get()) {
        close->SetActive(IsVideo);
        if (auto* button = close->GetComponent<engine::Button>()) {
            // The handler holds a Ref instead of this, so a click that finds the panel gone is
            // ignored.
            auto self = engine::Ref<HouseAdPanel>(this);
            click_ = button->onClick.Connect([self] {
                if (auto* me = self.Get())
                    me->Close();
            });
        }
    }
    Show();
}

void HouseAdPanel::Show() {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is up.
    if (auto* label = CountdownLabel.Get())
        label->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining_, 0.0f)))));
    if (auto* bar = Progress.Get()) {
        // With 2 of 5 seconds left the bar stands at 0.6. A countdown of zero or less gives a full
        // bar instead of a division by zero.
        float done = CountdownSeconds > 0 ? 1 - std::max(remaining_, 0.0f) / CountdownSeconds : 1;
        bar->transform().localScale.x = std::clamp(done, 0.0f, 1.0f);
    }
}

void HouseAdPanel::Update() {
    if (closed_)
        return;
    float dt = engine::Clock::Current().DeltaTime();
    if (auto* spin = Spin.Get()) {
        // A coin turning on its axis: its width follows a cosine, and it bobs.
        phase_ += dt;
        spin->transform().localScale = {std::cos(phase_ * 3.0f), 1.0f};
        spin->transform().SetAnchoredPosition({0.0f, 20.0f * std::sin(phase_ * 2.0f)});
    }
    if (!Finished()) {
        remaining_ -= dt;
        Show();
        if (Finished()) {
            if (auto* badge = HideWhenDone.Get())
                badge->SetActive(false);
            if (auto* close = CloseButton.Get(); close && !IsVideo)
                close->SetActive(true);
        }
        // The frame that ends the countdown stops here too, so linger_ starts to run down on the
        // next frame.
        return;
    }
    if (IsVideo && (linger_ -= dt) <= 0)
        Close();
}

void HouseAdPanel::Close() {
    if (closed_)
        return;
    closed_ = true;
    bool watched = IsVideo && Finished();
    // The callback is taken out of the panel before Destroy and runs last, from a local, so it
    // does not rely on the panel's member still being there.
    auto closed = std::move(Closed);
    Closed = nullptr;
    engine::GameObject::Destroy(gameObject());
    if (closed)
        closed(watched);
}

void HouseAdPanel::OnDestroy() {
    // Torn down with its screen: whoever waits for the advert still hears that it ended.
    if (closed_)
        return;
    closed_ = true;
    // A teardown reports the advert as unwatched, whatever the countdown says.
    if (auto closed = std::move(Closed))
        closed(false);
}

}  // namespace platform
