/*
 * Holds two small components: one fades its element in through a canvas group, added if missing,
 * and the other turns its element a little each frame.
 */
#include "presentation/effects/FadeInScript.hpp"

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace quillrun {

void FadeInScript::Fields(engine::FieldVisitor& v) {
    v.Field("delay", delay);
}

void FadeInScript::Start() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group)
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    // Set at once, so the element stays invisible through the delay.
    group->alpha = 0;
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Tweens::Fade(
        gameObject(), [ref] { return ref ? ref->alpha : 1.0f; },
        [ref](float a) {
            if (ref)
                ref->alpha = a;
        },
        1.0f, kFadeSeconds)
        .SetDelay(delay)
        .SetTarget(gameObject());
}

void Rotation::Fields(engine::FieldVisitor& v) {
    v.Field("Speed", Speed).Field("X", X).Field("Y", Y).Field("Z", Z).Field("Reverse", Reverse);
}

void Rotation::Update() {
    if (!Z)
        return;
    // Speed is in degrees per second: 90 over a 0.02 s frame turns 1.8 degrees, whatever the frame
    // rate adds up to.
    float turn = Speed * engine::Clock::Current().DeltaTime();
    transform().localRotation += Reverse ? -turn : turn;
}

}  // namespace quillrun
