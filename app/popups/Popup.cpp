/*
 * Moves a panel by a tween and reports the end through a task. Open and Close check the two flags
 * and share Slide, which differs only in its signed distance and final state.
 */
#include "app/popups/Popup.hpp"

#include <memory>

#include "engine/object/GameObject.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"

namespace quillrun {

void Popup::OnCreate() {
    rectTransform = &transform();
}

engine::Task<void> Popup::Open() {
    if (IsOpen || IsAnimating)
        return engine::CompletedTask();
    return Slide(transform().size.y, true);
}

engine::Task<void> Popup::Close() {
    if (!IsOpen || IsAnimating)
        return engine::CompletedTask();
    return Slide(-transform().size.y, false);
}

engine::Task<void> Popup::Slide(float by, bool openAtEnd) {
    // Set before the tween starts, so a second call made during the movement is turned away.
    IsAnimating = true;
    auto done = std::make_shared<engine::TaskCompletionSource<void>>();
    auto self = engine::Ref<Popup>(this);
    engine::Tweens::MoveY(gameObject(), transform().localPosition.y + by, kSlideSeconds)
        .OnComplete([self, done, openAtEnd] {
            // The popup may be gone by now; the task is completed either way, so a waiting caller
            // resumes.
            if (auto* popup = self.Get()) {
                popup->IsOpen = openAtEnd;
                popup->IsAnimating = false;
            }
            done->TrySetResult();
        });
    return done->Task();
}

}  // namespace quillrun
