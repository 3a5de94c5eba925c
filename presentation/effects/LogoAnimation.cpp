/*
 * Shifts and scales its element according to the navigator's current states. A state change picks
 * a target, AnimateTo tweens offset_ and scale_ towards it, and Update writes them to the
 * transform on top of the open position. The tween never touches the transform itself, so it can
 * go on while the open and close animation is in charge of the element.
 */
#include "presentation/effects/LogoAnimation.hpp"

#include <algorithm>

#include "app/popups/AOpenCloseAnimation.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"

namespace quillrun {
namespace {
bool Contains(const StateSet& states, GameState state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}
}  // namespace

void LogoAnimation::Start() {
    auto self = engine::Ref<LogoAnimation>(this);
    unsubscribe_ = Navigator::OnNavigation([self](const StateSet&, const StateSet& next) {
        if (auto* me = self.Get())
            me->OnStates(next);
    });
    // The subscription reports only changes, so the states already active are applied once here.
    OnStates(Navigator::ActiveSteps());
}

void LogoAnimation::OnDestroy() {
    // Empty if Start never ran.
    if (unsubscribe_)
        unsubscribe_();
}

std::optional<engine::Vec2> LogoAnimation::OpenPosition() const {
    auto* openClose = gameObject().GetComponent<AOpenCloseAnimation>();
    auto* open = openClose ? openClose->OpenPosition() : nullptr;
    if (!open)
        return std::nullopt;
    return open->localPosition;
}

void LogoAnimation::AnimateTo(engine::Vec2 offset, std::optional<float> scale) {
    // The old tween must stop first, or two would write the same fields. The new one starts from
    // the values reached so far, so a change midway does not jump.
    tween_.Kill();
    const engine::Vec2 fromOffset = offset_;
    const float fromScale = scale_;
    const float toScale = scale.value_or(scale_);
    // Stays set once a scale has been asked for; until then Update leaves the element's own scale
    // alone.
    scales_ = scales_ || scale.has_value();
    auto self = engine::Ref<LogoAnimation>(this);
    tween_ =
        engine::Tweens::Value(0.0f, 1.0f, kSeconds, [self, fromOffset, offset, fromScale, toScale](float t) {
            if (auto* me = self.Get()) {
                // From offset 0 and scale 1.0 to 20 and 1.1, t = 0.5 gives 10 and 1.05.
                me->offset_ = fromOffset + (offset - fromOffset) * t;
                me->scale_ = fromScale + (toScale - fromScale) * t;
            }
        }).SetLink(*this);
}

void LogoAnimation::Update() {
    auto* openClose = gameObject().GetComponent<AOpenCloseAnimation>();
    auto open = OpenPosition();
    // While its screen opens or closes, that animation alone moves the element.
    if (!openClose || !open || !openClose->Opened || openClose->IsAnimating())
        return;
    // Set from the open position each time, not added to the current one, so the offset does not
    // pile up.
    transform().localPosition = *open + offset_;
    if (scales_)
        transform().localScale = {scale_, scale_};
}

void LogoAnimation::OnStates(const StateSet& next) {
    // The solo home comes back alone after a level ([HOMESOLO]): it is home as well.
    if (Contains(next, GameState::HOME) || Contains(next, GameState::HOMESOLO)) {
        // Home is tested first and wins if a preview is active too. With neither, the last target
        // stays.
        AnimateTo({0, 0}, 1.0f);
    } else if (Contains(next, GameState::LEVEL_PREVIEW)) {
        AnimateTo({0, 20}, 1.1f);
    }
}

}  // namespace quillrun
