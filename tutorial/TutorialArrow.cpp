#include "tutorial/TutorialArrow.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/object/GameObject.hpp"

namespace quillrun {

namespace {

// Turns the arrow to angleDeg and puts its tip where a ray from the target's centre, against
// the arrow's direction, leaves the target's box: it touches the target from outside.
void Place(engine::GameObject& arrow, const engine::Rect& target, float angleDeg) {
    const float radians = angleDeg * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec2 direction{std::cos(radians), std::sin(radians)};
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const float alongX = std::abs(direction.x) > 1e-4f ? target.w * 0.5f / std::abs(direction.x) : kNone;
    const float alongY = std::abs(direction.y) > 1e-4f ? target.h * 0.5f / std::abs(direction.y) : kNone;
    arrow.transform().localRotation = angleDeg;
    arrow.transform().SetWorldPosition(target.Center() - direction * std::min(alongX, alongY));
}

}  // namespace

void TutorialArrow::PointAt(const engine::GameObject& target, float angleDeg) {
    auto* arrow = Arrow();
    if (!arrow)
        return;
    arrow->SetActive(true);
    Place(*arrow, target.transform().WorldRect(), angleDeg);
}

void TutorialArrow::SetInactive() {
    if (auto* arrow = Arrow())
        arrow->SetActive(false);
}

void TutorialArrow::MoveTo(const engine::GameObject& target, float deltaDeg) {
    auto* arrow = Arrow();
    if (!arrow)
        return;
    arrow->transform().SetWorldPosition(target.transform().WorldPosition());
    // Adds to the current angle: two calls with 90 turn the arrow by 180.
    arrow->transform().localRotation += deltaDeg;
}

bool TutorialArrow::IsShown() {
    auto* arrow = Arrow();
    return arrow && arrow->ActiveInHierarchy();
}

}  // namespace quillrun
