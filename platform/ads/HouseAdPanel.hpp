#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"

namespace platform {

// One house advert on screen: a countdown, a progress bar and one of its advert variants.
// An interstitial offers its close button once the countdown has run out; a video can be
// closed at any time, counts as watched only when its countdown ran out, and closes itself
// at its end.
class HouseAdPanel : public engine::Component {
public:
    float CountdownSeconds = 5;
    bool IsVideo = false;
    engine::Ref<engine::Label> CountdownLabel;
    engine::Ref<engine::GameObject> CloseButton;
    // Its x scale goes from 0 to 1 over the countdown.
    engine::Ref<engine::GameObject> Progress;
    // Its children are the adverts; exactly one is shown.
    engine::Ref<engine::GameObject> Variants;
    // Turns and breathes while the advert runs, so a video looks like one.
    engine::Ref<engine::GameObject> Spin;
    // Hidden once the countdown has run out (the countdown's badge, where the close button comes).
    engine::Ref<engine::GameObject> HideWhenDone;

    // Runs once, when the panel closes: whether a video was watched to its end.
    std::function<void(bool watched)> Closed;

    void ShowVariant(int index);
    bool Finished() const { return remaining_ <= 0; }
    float Remaining() const { return remaining_; }
    // Closes now (the close button's click).
    void Close();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "HouseAdPanel"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    float remaining_ = 1;
    float phase_ = 0;
    float linger_ = 0.6f;  // a finished video stays this long on its last frame
    bool closed_ = false;
    engine::ScopedConnection click_;
};

}  // namespace platform
