#pragma once

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Math.hpp"

namespace quillrun {

// The tutorial's single pointing arrow: the service sits on the arrow element, whose pivot
// is the arrow's tip.
class TutorialArrow : public AInGameSingleton<TutorialArrow> {
public:
    // Shows the arrow turned to angleDeg (counter-clockwise from pointing right), its tip on
    // the edge of the target's box: it points at the target and hides none of it.
    static void PointAt(const engine::GameObject& target, float angleDeg);
    static void SetInactive();
    // Moves it to the target and turns it further by deltaDeg, its visibility unchanged.
    static void MoveTo(const engine::GameObject& target, float deltaDeg);
    static bool IsShown();

    std::string TypeName() const override { return "TutorialArrow"; }

protected:
    // The element starts hidden, so it is known from the moment it joins its object.
    void OnInstanceCreated() override { arrow_ = engine::Ref<engine::GameObject>(gameObject()); }

private:
    static engine::GameObject* Arrow() { return arrow_.Get(); }
    static inline engine::Ref<engine::GameObject> arrow_;
};

}  // namespace quillrun
