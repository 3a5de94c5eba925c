#include "tutorial/TutoBubble.hpp"

#include <memory>

#include "app/navigation/Navigator.hpp"
#include "base/extensions/TweenExtensions.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/WordRow.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

void TutoBubble::Fields(engine::FieldVisitor& v) {
    v.Field("Step", Step);
}

void TutoBubble::SetText(const std::string& text) {
    auto* content = gameObject().FindChild("Content");
    auto* label = content ? content->GetComponentInChildren<engine::Label>(true) : nullptr;
    if (label)
        label->SetText(text);
}

void TutoBubble::Start() {
    if (dismissed_)
        return;
    auto self = engine::Ref<TutoBubble>(this);
    auto close = [self] {
        if (auto* bubble = self.Get())
            (void)bubble->Dismiss();
    };
    if (auto* button = gameObject().GetComponent<engine::Button>())
        click_ = button->onClick.Connect(close);
    drag_ = LetterDragNDrop::LetterStartedDragging.Connect(close);
    navigation_ =
        Navigator::OnNavigationChanged().Connect([close](const StateSet&, const StateSet&) { close(); });
    AudioPlayer::PlaySound(Clip::BULLES_TUTO);
}

void TutoBubble::RaiseDismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    click_.Disconnect();
    drag_.Disconnect();
    navigation_.Disconnect();
    OnDismiss.Invoke();
}

engine::Task<void> TutoBubble::Dismiss() {
    if (dismissed_ || gameObject().IsDestroyPending())
        return engine::CompletedTask();
    RaiseDismiss();
    auto& object = gameObject();
    // A bubble on a screen that is already gone would come back with it: it goes at once.
    if (!object.ActiveInHierarchy()) {
        engine::GameObject::Destroy(object);
        return engine::CompletedTask();
    }
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group)
        group = &object.AddComponent<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> fade(group);
    engine::Tweens::MoveY(object, transform().localPosition.y + kRise, kCloseSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(object);
    engine::Tweens::Fade(
        object, [fade] { return fade ? fade->alpha : 0.0f; },
        [fade](float a) {
            if (fade)
                fade->alpha = a;
        },
        0.0f, kCloseSeconds);
    // Not a routine of the bubble or its screen: a screen that closes meanwhile must not
    // leave it half faded for its next opening.
    return engine::LaunchUnowned([self = engine::Ref<engine::GameObject>(&object)]() -> engine::Task<void> {
        co_await engine::Delay(std::chrono::duration<double>(kCloseSeconds));
        if (auto* o = self.Get())
            engine::GameObject::Destroy(*o);
    });
}

engine::Task<void> TutoBubble::DismissTask() {
    auto source = std::make_shared<engine::TaskCompletionSource<int>>();
    // The listener stays with the event, which dies with the bubble.
    OnDismiss.AddListener([source] { source->TrySetResult(0); });
    return [](std::shared_ptr<engine::TaskCompletionSource<int>> s) -> engine::Task<void> {
        co_await s->Task();
    }(source);
}

void TutoBubble::OnDestroy() {
    // Gone with its parent (a card, a results line): whoever waits for it must go on.
    RaiseDismiss();
}

}  // namespace quillrun
