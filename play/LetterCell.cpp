/*
 * Carries a card through its life on the board: keeps the displayed letter in step with the stored
 * one, hands the card to the game when it is played, and animates its departure. The display and
 * the drag component are looked up lazily by ResolveParts, so calls made before Start still find
 * them. Departures pair a move or a shrink with an opacity fade, and the fade's completion
 * destroys the object. Coroutines and tween callbacks hold Ref handles and look the card up again,
 * because it can be destroyed while they are pending.
 */
#include "play/LetterCell.hpp"

#include <memory>

#include "base/extensions/TweenExtensions.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "play/CharacterFlipper.hpp"
#include "play/GameManager.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/WordRow.hpp"
#include "play/detail/Space.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

// The flag is set before the lookups, so they run once even when a part is not found; a part added
// later has to be assigned directly. References that are already set are kept.
void LetterCell::ResolveParts() {
    if (resolved_)
        return;
    resolved_ = true;
    if (!Flipper)
        Flipper = gameObject().GetComponentInChildren<CharacterFlipper>(true);
    if (!DragNDrop)
        DragNDrop = gameObject().GetComponent<LetterDragNDrop>();
}

void LetterCell::Start() {
    ResolveParts();
}

// Polling here lets SetCharacter merely store the letter: on the next update the flipper is
// brought to it at once, without the roll that AnimateCharacter asks for.
void LetterCell::Update() {
    if (auto* flipper = Flipper.Get(); flipper && flipper->RequestedCharacter != Character) {
        flipper->InstantChangeCharacter(Character);
    }
}

void LetterCell::Lock() {
    ResolveParts();
    if (auto* drag = DragNDrop.Get())
        drag->SetDraggable(false);
}

// Being const, this cannot call ResolveParts, so until that has run it looks the component up
// itself. A card with no drag component counts as locked, which also makes
// LetterSpawn::CanUseLetter refuse it.
bool LetterCell::IsLocked() const {
    auto* drag = resolved_ ? DragNDrop.Get() : gameObject().GetComponent<LetterDragNDrop>();
    return !drag || !drag->IsDragable;
}

engine::Task<void> LetterCell::GoTo(engine::Ref<WordRow> wordRow) {
    return PlayOn(engine::Ref<LetterCell>(this), wordRow);
}

// Static with a Ref held by value, since `this` could dangle once the await resumes. The caller
// must pass a live card: self is used unchecked up to the await.
engine::Task<void> LetterCell::PlayOn(engine::Ref<LetterCell> self, engine::Ref<WordRow> wordRow) {
    self->ResolveParts();
    // The row is stored on the drag component too, so that a later press on the card knows which
    // row to cash, even if the card got here without a drag.
    if (auto* drag = self->DragNDrop.Get())
        drag->SetWordRow(wordRow.Get());
    AudioPlayer::PlaySound(Clip::CARTE_IN);
    co_await GameManager::AddLetter(self, wordRow);
    // The card may be gone by now: a word it completed was cashed.
    if (auto* cell = self.Get())
        cell->OnLetterAttached.Invoke(wordRow.Get());
}

void LetterCell::SetCharacter(char c) {
    Character = c;
}

// Storing the letter as well as passing it on matters: with the old Character left in place,
// Update would see a mismatch and snap the display back.
void LetterCell::AnimateCharacter(char c) {
    ResolveParts();
    Character = c;
    if (auto* flipper = Flipper.Get())
        flipper->ChangeCharacter(c);
}

void LetterCell::SetSlot(LetterSlot* slot) {
    Slot = slot;
}
LetterSlot* LetterCell::GetSlot() const {
    return Slot.Get();
}

void LetterCell::SetWrong() {
    ResolveParts();
    State = LetterState::WRONG;
    if (auto* flipper = Flipper.Get())
        flipper->SetWrongStyle();
    // A mark as well as the colour, for players who do not see red.
    if (auto* mark = gameObject().FindChild("WrongMark"))
        mark->SetActive(true);
}

void LetterCell::SetDefault() {
    ResolveParts();
    State = LetterState::DEFAULT;
    if (auto* flipper = Flipper.Get())
        flipper->SetDefaultStyle();
    if (auto* mark = gameObject().FindChild("WrongMark"))
        mark->SetActive(false);
}

// Without a fade group the last value given to SetOpacity is returned, or 1 if there was none.
float LetterCell::Opacity() const {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    return group ? group->alpha : opacity_;
}

void LetterCell::SetOpacity(float alpha) {
    opacity_ = alpha;
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group)
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}

// Move and fade run side by side for the same duration, and the returned task completes with the
// fade. The completion source is shared with the callback because this function returns long
// before the fade ends.
engine::Task<void> LetterCell::FlyAway(engine::Vec2 worldTarget, float duration, engine::Ease fadeEase) {
    auto& object = gameObject();
    auto self = engine::Ref<LetterCell>(this);
    engine::Tweens::Move(object, detail::ToParentSpace(object, worldTarget), duration).SetTarget(object);
    auto fade = engine::Tweens::Fade(
                    object, [self] { return self ? self->Opacity() : 0.0f; },
                    [self](float a) {
                        if (auto* cell = self.Get())
                            cell->SetOpacity(a);
                    },
                    0.0f, duration)
                    .SetEase(fadeEase);
    auto done = std::make_shared<engine::TaskCompletionSource<>>();
    auto objectRef = engine::Ref<engine::GameObject>(object);
    // Waiters are released before the object is destroyed, so the handle is looked up only
    // afterwards, in case the object has gone by then.
    fade.OnComplete([done, objectRef] {
        done->TrySetResult();
        if (auto* o = objectRef.Get())
            engine::GameObject::Destroy(*o);
    });
    return done->Task();
}

engine::Task<void> LetterCell::MoveToScore() {
    auto* score = engine::GameObject::FindWithTag("ScoreFlipper");
    // With no score object the card's own position is the target: it fades where it stands and is
    // still destroyed at the end.
    engine::Vec2 target = score ? detail::WorldPosition(*score) : detail::WorldPosition(gameObject());
    return FlyAway(target, 0.3f, engine::Ease::OutQuad);
}

engine::Task<void> LetterCell::MoveToDeck() {
    auto* deck = engine::GameObject::FindWithTag("Deck");
    if (!deck)
        return engine::CompletedTask();
    return FlyAway(detail::WorldPosition(*deck), 0.5f, engine::Ease::InQuint);
}

engine::Task<void> LetterCell::Disapear() {
    auto& object = gameObject();
    auto self = engine::Ref<LetterCell>(this);
    engine::Tweens::Scale(object, engine::Vec2{0, 0}, 0.3f).SetTarget(object);
    auto fade = engine::Tweens::Fade(
        object, [self] { return self ? self->Opacity() : 0.0f; },
        [self](float a) {
            if (auto* cell = self.Get())
                cell->SetOpacity(a);
        },
        0.0f, 0.3f);
    auto done = std::make_shared<engine::TaskCompletionSource<>>();
    auto objectRef = engine::Ref<engine::GameObject>(object);
    fade.OnComplete([done, objectRef] {
        done->TrySetResult();
        if (auto* o = objectRef.Get())
            engine::GameObject::Destroy(*o);
    });
    return done->Task();
}

// Unlike the other departures this gives the caller nothing to wait for.
void LetterCell::Destroy() {
    auto& object = gameObject();
    auto self = engine::Ref<LetterCell>(this);
    // Local width times world scale gives the width on screen: size 100 at scale 1.5 is 150, so
    // the card slides 300 to the right.
    float width = object.transform().size.x * detail::WorldScale(object).x;
    engine::Vec2 world = detail::WorldPosition(object) + engine::Vec2{2 * width, 0};
    engine::Tweens::Move(object, detail::ToParentSpace(object, world), 0.3f)
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(object);
    auto objectRef = engine::Ref<engine::GameObject>(object);
    // The fade starts after 0.2 s and ends at 0.5 s, later than the 0.3 s move, so destroying the
    // object on its completion does not cut the slide short.
    engine::Tweens::Fade(
        object, [self] { return self ? self->Opacity() : 0.0f; },
        [self](float a) {
            if (auto* cell = self.Get())
                cell->SetOpacity(a);
        },
        0.0f, 0.3f)
        .SetDelay(0.2f)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([objectRef] {
            if (auto* o = objectRef.Get())
                engine::GameObject::Destroy(*o);
        });
}

}  // namespace quillrun
