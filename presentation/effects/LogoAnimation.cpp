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
    unsubscribe_ = Navigator::OnNavigation([this](const StateSet&, const StateSet& next) { OnStates(next); });
}

void LogoAnimation::OnDestroy() {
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

void LogoAnimation::OnStates(const StateSet& next) {
    auto open = OpenPosition();
    if (!open)
        return;
    auto& object = gameObject();
    if (Contains(next, GameState::HOME)) {
        engine::Tweens::Scale(object, 1.0f, kSeconds).SetTarget(object);
        engine::Tweens::Move(object, *open, kSeconds).SetTarget(object);
    } else if (Contains(next, GameState::LEVEL_PREVIEW)) {
        engine::Tweens::Scale(object, 1.1f, kSeconds).SetTarget(object);
        engine::Tweens::Move(object, *open + engine::Vec2{0, 20}, kSeconds).SetTarget(object);
    }
}

void LevelIndicatorAnimation::OnStates(const StateSet& next) {
    auto open = OpenPosition();
    if (!open)
        return;
    auto& object = gameObject();
    if (Contains(next, GameState::IN_GAME))
        engine::Tweens::Move(object, *open, kSeconds).SetTarget(object);
    if (Contains(next, GameState::WIN))
        engine::Tweens::MoveX(object, open->x - 100, kSeconds).SetTarget(object);
}

}  // namespace quillrun
