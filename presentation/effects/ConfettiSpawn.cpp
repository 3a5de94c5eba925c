/*
 * Schedules a burst of confetti pieces and moves each one until it has faded. ConfettiShower
 * spreads its SpawnConfetti calls over a short time, and each call makes one piece from the
 * template and tints it. The piece's Start then draws its heading, speed, size, spin and drag, and
 * starts the fade that destroys it at the end, while Update moves it. Both classes draw from one
 * shared generator.
 */
#include "presentation/effects/ConfettiSpawn.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"

namespace quillrun {

// Minus infinity makes the time since the last shower infinite, so IsShowering is false until the
// first one.
engine::TimePoint ConfettiSpawn::LastShower{engine::Duration{-std::numeric_limits<double>::infinity()}};

std::mt19937& ConfettiSpawn::Random() {
    // The fixed seed gives the same sequence of draws in every run.
    static std::mt19937 random{20261224u};
    return random;
}

void ConfettiSpawn::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("ConfettiTemplate", ConfettiTemplate).Field("ConfettiColors", ConfettiColors);
}

void ConfettiSpawn::ConfettiShower() {
    // Recorded before the spawner is looked up, so IsShowering turns true even in a scene without
    // one.
    LastShower = engine::Clock::Current().Now();
    auto* spawner = Instance();
    if (!spawner)
        return;
    std::uniform_real_distribution<float> delay(0.0f, kShowerSeconds);
    engine::Ref<ConfettiSpawn> ref(spawner);
    for (int i = 0; i < kShowerPieces; ++i) {
        // The Ref is checked when the delay ends, because the spawner may have been destroyed in
        // between.
        engine::Tweens::DelayedCall(delay(Random()), [ref] {
            if (ref)
                ref->SpawnConfetti();
        }).SetTarget(spawner->gameObject());
    }
}

bool ConfettiSpawn::IsShowering() {
    return engine::Clock::Current().Now() - LastShower < std::chrono::seconds(1);
}

size_t ConfettiSpawn::ColorIndex(size_t n, std::mt19937& random) {
    if (n <= 1)
        return 0;
    // Both bounds are inclusive, so four colours give 0, 1 or 2, and two colours always give 0.
    return std::uniform_int_distribution<size_t>(0, n - 2)(random);
}

void ConfettiSpawn::SpawnConfetti() {
    auto made = engine::SceneManager::Current().Instantiate(ConfettiTemplate, &gameObject());
    if (!made) {
        engine::Log::Errorf("ConfettiSpawn: {}", made.Error());
        return;
    }
    // Without an image or a colour list the piece keeps its template's colour.
    if (auto* image = made.Value()->GetComponent<engine::Image>(); image && !ConfettiColors.empty())
        image->color = ConfettiColors[ColorIndex(ConfettiColors.size(), Random())];
}

void ConfettiIndividual::Start() {
    auto& random = ConfettiSpawn::Random();
    // The upper bound is left out: whole(0, 380) gives 0 to 379, and whole(-100, 100) gives -100
    // to 99.
    auto whole = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to - 1)(random);
    };
    auto& t = transform();
    t.localRotation += static_cast<float>(whole(0, 380));
    Velocity = static_cast<float>(whole(200, 2200));
    t.localScale = t.localScale * std::uniform_real_distribution<float>(0.8f, 1.4f)(random);
    AngularVelocity = static_cast<float>(whole(-100, 100));
    Drag = 2.1f + std::uniform_real_distribution<float>(-0.3f, 0.4f)(random);
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        engine::Ref<engine::Image> ref(image);
        engine::Tweens::Fade(
            gameObject(), [ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (ref)
                    ref->color.a = a;
            },
            0.0f, 2.0f)
            .SetEase(engine::Ease::InExpo)
            .SetTarget(gameObject())
            .OnComplete([object = engine::Ref<engine::GameObject>(gameObject())] {
                if (object)
                    engine::GameObject::Destroy(*object);
            });
    }
}

void ConfettiIndividual::Update() {
    float dt = engine::Clock::Current().DeltaTime();
    // Dividing slows the piece without ever reversing it, however long the frame: at speed 1000,
    // drag 2.1 and dt 0.1 it becomes 1000 / 1.21, about 826.
    Velocity = Velocity / (dt * Drag + 1);
    if (Velocity <= 0)
        return;
    auto& t = transform();
    float radians = t.localRotation * 3.14159265f / 180.0f;
    // Its own up direction: (0, 1) turned by its rotation, counter-clockwise.
    t.localPosition += engine::Vec2{-std::sin(radians), std::cos(radians)} * (Velocity * dt);
    // Turned after the move, so the new heading counts from the next frame and the path curves.
    t.localRotation += AngularVelocity * dt;
}

}  // namespace quillrun
