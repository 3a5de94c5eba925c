/*
 * Animates a screen in and out as the navigation states change. OnNavigation tests the announced
 * next set with IsOpen and starts Open or Close as a routine; the first Open awaits Init, which
 * makes the placeholder and moves the element to its closed look. Opened tells which way the
 * screen last went, while wantOpen_ holds the latest request, even one made during Init. Both
 * directions kill the running tweens before starting their own, and once an opening has finished
 * Update keeps the element on its placeholder.
 */
#include "app/popups/AOpenCloseAnimation.hpp"

#include <stdexcept>

#include "base/services/Initializer.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace quillrun {

AOpenCloseAnimation::AOpenCloseAnimation() {
    // Subscribed for the component's whole life, before the scene runs, so a screen that
    // starts inactive still hears the start-up states.
    unsubscribe_ = Navigator::OnNavigation(
        [this](const StateSet& previous, const StateSet& next) { OnNavigation(previous, next); });
}

// The listener captures this, so it must be gone before the component is.
AOpenCloseAnimation::~AOpenCloseAnimation() {
    if (unsubscribe_)
        unsubscribe_();
}

void AOpenCloseAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("ActiveStates", ActiveStates)
        .Field("HiddingStates", HiddingStates)
        .Field("Curve", Curve)
        .Field("Duration", Duration)
        .Field("ClosedOpacity", ClosedOpacity)
        .Field("ClosedScale", ClosedScale)
        .Field("OpenDelay", OpenDelay)
        .Field("CloseDelay", CloseDelay);
}

// Uses the next set it is given, since the navigator still stores the previous one during the
// call.
void AOpenCloseAnimation::OnNavigation(const StateSet&, const StateSet& next) {
    if (IsOpen(next)) {
        (void)StartRoutine([this] { return Open(); });
    } else {
        (void)StartRoutine([this] { return Close(); });
    }
}

// A hiding state wins over an active one. With ActiveStates HOME and HiddingStates EULA, the set
// HOME opens the screen and HOME, EULA closes it. An empty ActiveStates never opens.
bool AOpenCloseAnimation::IsOpen(const StateSet& activeStates) const {
    auto meets = [&activeStates](const StateSet& states) {
        for (GameState state : states) {
            for (GameState active : activeStates) {
                if (state == active)
                    return true;
            }
        }
        return false;
    };
    return !meets(HiddingStates) && meets(ActiveStates);
}

// Goes through a Ref, so the result is null when the placeholder no longer exists.
engine::Transform* AOpenCloseAnimation::OpenPosition() const {
    auto* object = openPosition_.Get();
    return object ? &object->transform() : nullptr;
}

engine::Transform* AOpenCloseAnimation::CreatePlaceHolder() {
    auto& element = gameObject();
    auto* parent = element.Parent();
    if (!parent)
        return nullptr;
    auto& holder = engine::GameObject::Create(element.Name() + "-placeholder", parent);
    // An element at index 2 gets its placeholder at 3.
    holder.SetSiblingIndex(element.SiblingIndex() + 1);
    auto& from = element.transform();
    auto& to = holder.transform();
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    // The pivot too, so the placeholder's position is the element's.
    to.pivot = from.pivot;
    to.size = from.size;
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.MarkLaidOut();
    return &to;
}

// Runs the set-up once. Later callers wait on Initialization, whose value carries nothing; only
// its completion matters.
engine::Task<void> AOpenCloseAnimation::Init() {
    if (initStarted_) {
        co_await Initialization->Task();
        co_return;
    }
    // Set before the first wait, so a second caller cannot make another placeholder.
    initStarted_ = true;
    // Must come before the move to the closed position, because the placeholder copies where the
    // element stands now.
    auto* placeholder = CreatePlaceHolder();
    if (!placeholder)
        throw std::runtime_error("OpenCloseAnimation: " + gameObject().Path() + " has no parent");
    openPosition_ = engine::Ref<engine::GameObject>(&placeholder->gameObject());
    CanvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!CanvasGroup)
        throw std::runtime_error("OpenCloseAnimation: " + gameObject().Path() + " has no canvas group");
    transform().SetWorldPosition(GetClosedPosition());
    CanvasGroup->alpha = ClosedOpacity;
    transform().localScale = {ClosedScale, ClosedScale};
    auto& initializer = placeholder->gameObject().AddComponent<Initializer>();
    co_await initializer.Initialization();
    Initialization->TrySetResult(0);
}

void AOpenCloseAnimation::KillTweens() {
    engine::TweenManager::Current().KillAll(gameObject());
    fade_ = scale_ = move_ = engine::Tween();
}

// Needs CanvasGroup, so it is called only after Init. The Ref lets the tween outlive the group:
// reads then give 1 and writes do nothing.
engine::Tween AOpenCloseAnimation::FadeTo(float alpha) {
    auto group = engine::Ref<engine::CanvasGroup>(CanvasGroup);
    return engine::Tweens::Fade(
        gameObject(), [group] { return group ? group->alpha : 1.0f; },
        [group](float value) {
            if (auto* g = group.Get())
                g->alpha = value;
        },
        alpha, Duration);
}

bool AOpenCloseAnimation::IsAnimating() const {
    return fade_.IsActive() || scale_.IsActive() || move_.IsActive();
}

engine::Task<void> AOpenCloseAnimation::Open() {
    wantOpen_ = true;
    // Comes before the Opened check, so an open screen that was deactivated is shown again without
    // a new animation.
    gameObject().SetActive(true);
    if (Opened)
        co_return;
    co_await Init();
    // A close asked for while the first-use set-up ran is the latest word.
    if (!wantOpen_) {
        gameObject().SetActive(false);
        co_return;
    }
    // Set before the tweens start, so a close that arrives halfway through the opening is not
    // ignored.
    Opened = true;
    // A close still running would write the same opacity, scale and position.
    KillTweens();
    auto* target = OpenPosition();
    if (!target)
        throw std::runtime_error("OpenCloseAnimation: " + gameObject().Path() + " has no open position");
    auto& element = gameObject();
    fade_ = FadeTo(1.0f);
    fade_.SetDelay(OpenDelay).SetEase(Curve);
    scale_ = engine::Tweens::Scale(element, 1.0f, Duration);
    scale_.SetDelay(OpenDelay).SetEase(engine::Ease::Linear);
    auto* self = &transform();
    auto goal = engine::Ref<engine::GameObject>(&target->gameObject());
    // The goal is read each frame: the layout may still move the placeholder meanwhile.
    auto start = std::make_shared<engine::Vec2>();
    move_ = engine::Tweens::Value(0.0f, 1.0f, Duration, [self, goal, start](float t) {
        auto* g = goal.Get();
        if (!g)
            return;
        engine::Vec2 to = g->transform().WorldPosition();
        // From x 100 to 300, t 0.25 gives 150. If the layout has moved the goal to 340 by t 0.5,
        // the result is 220, so the element still ends on the goal.
        self->SetWorldPosition({start->x + (to.x - start->x) * t, start->y + (to.y - start->y) * t});
    });
    move_.SetTarget(element).SetDelay(OpenDelay).SetEase(Curve).OnStart(
        [self, start] { *start = self->WorldPosition(); });
}

engine::Task<void> AOpenCloseAnimation::Close() {
    wantOpen_ = false;
    // A screen that is not open has nothing to animate; if its set-up is still running, Open sees
    // wantOpen_ and deactivates it.
    if (!Opened)
        co_return;
    co_await Init();
    Opened = false;
    KillTweens();
    auto& element = gameObject();
    fade_ = FadeTo(ClosedOpacity);
    fade_.SetDelay(CloseDelay).SetEase(Curve);
    scale_ = engine::Tweens::Scale(element, ClosedScale, Duration);
    scale_.SetDelay(CloseDelay).SetEase(Curve);
    auto* self = &transform();
    // The closed position is computed once, here, unlike the goal of an opening.
    move_ = engine::Tweens::To([self] { return self->WorldPosition(); },
                               [self](engine::Vec2 p) { self->SetWorldPosition(p); }, GetClosedPosition(),
                               Duration);
    auto handle = engine::Ref<engine::GameObject>(&element);
    // The three tweens share one delay and duration, so the end of the move stands for the end of
    // the close. The Ref covers an object destroyed before then.
    move_.SetTarget(element).SetDelay(CloseDelay).SetEase(Curve).OnComplete([handle] {
        if (auto* object = handle.Get())
            object->SetActive(false);
    });
}

void AOpenCloseAnimation::Update() {
    // Snapping to the placeholder during a tween would undo its movement.
    if (!Opened || IsAnimating())
        return;
    if (auto* target = OpenPosition())
        transform().SetWorldPosition(target->WorldPosition());
}

std::pair<engine::Vec2, engine::Vec2> AOpenCloseAnimation::CanvasCorners() {
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    if (!canvas)
        throw std::runtime_error("OpenCloseAnimation: no object tagged Canvas");
    auto corners = canvas->transform().WorldCorners();
    // Opposite corners, enough to give the canvas's extent on both axes.
    return {corners[0], corners[2]};
}

}  // namespace quillrun
