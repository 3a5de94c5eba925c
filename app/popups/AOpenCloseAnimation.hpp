#pragma once

#include <functional>
#include <memory>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace quillrun {

// Opens and closes a screen with the navigator: it follows every change of the states,
// opening when the next set meets ActiveStates and none of HiddingStates. Open slides the
// element from its closed position to its layout position (kept by a placeholder made at
// first use) while fading and scaling it in; close does the reverse and deactivates it.
// The element carries a canvas group for its opacity.
class AOpenCloseAnimation : public engine::Component {
public:
    StateSet ActiveStates{GameState::HOME};
    StateSet HiddingStates;
    engine::Ease Curve = engine::Ease::InOutQuad;
    float Duration = 0.2f;
    float ClosedOpacity = 1;
    float ClosedScale = 1;
    float OpenDelay = 0;
    float CloseDelay = 0;
    engine::CanvasGroup* CanvasGroup = nullptr;  // the element's own, found at first use
    bool Opened = false;
    std::shared_ptr<engine::TaskCompletionSource<int>> Initialization =
        std::make_shared<engine::TaskCompletionSource<int>>();

    AOpenCloseAnimation();
    ~AOpenCloseAnimation() override;

    void Fields(engine::FieldVisitor& v) override;

    // The open (layout) position, or null before the first-use set-up.
    engine::Transform* OpenPosition() const;
    engine::Task<void> Init();
    engine::Task<void> Open();
    engine::Task<void> Close();
    bool IsOpen(const StateSet& activeStates) const;
    bool IsOpen() const { return IsOpen(Navigator::ActiveSteps()); }
    // A sibling right after the element with its anchors, position and size; null on failure.
    engine::Transform* CreatePlaceHolder();
    // Where the element stands while closed, in world (canvas) space.
    virtual engine::Vec2 GetClosedPosition() = 0;

    // True while one of this screen's own tweens runs.
    bool IsAnimating() const;

protected:
    void Update() override;
    // The canvas (tagged "Canvas") corners, bottom-left and top-right; throws without one.
    static std::pair<engine::Vec2, engine::Vec2> CanvasCorners();

private:
    void OnNavigation(const StateSet& previous, const StateSet& next);
    void KillTweens();
    engine::Tween FadeTo(float alpha);

    std::function<void()> unsubscribe_;
    engine::Ref<engine::GameObject> openPosition_;
    bool initStarted_ = false;
    bool wantOpen_ = false;  // the direction last asked for
    engine::Tween fade_, scale_, move_;
};

}  // namespace quillrun
