/*
 * Places, turns and hides one shared arrow element; without that element the calls do nothing and
 * IsShown answers false.
 */
#include "tutorial/TutorialArrow.hpp"

#include "engine/object/GameObject.hpp"

namespace quillrun {

void TutorialArrow::PointAt(const engine::GameObject& target, float angleDeg) {
    auto* arrow = Arrow();
    if (!arrow)
        return;
    arrow->SetActive(true);
    // Sets the angle outright, so repeating the call gives the same pose.
    arrow->transform().localRotation = angleDeg;
    arrow->transform().SetWorldPosition(target.transform().WorldPosition());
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
