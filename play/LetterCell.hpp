#pragma once

#include <string>

#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Ease.hpp"

namespace quillrun {

class CharacterFlipper;
class LetterDragNDrop;
class LetterSlot;
class WordRow;

// A dealt letter card: shows its letter, is played on a row, and flies away when its
// word is cashed or bombed.
class LetterCell : public engine::Component {
public:
    engine::Ref<CharacterFlipper> Flipper;
    char Character = ' ';
    engine::Ref<LetterSlot> Slot;
    LetterState State = LetterState::DEFAULT;
    engine::Event<WordRow*> OnLetterAttached;
    engine::Ref<LetterDragNDrop> DragNDrop;

    // No longer draggable.
    void Lock();
    bool IsLocked() const;
    // Plays the card on the row (the placement rule).
    virtual engine::Task<void> GoTo(engine::Ref<WordRow> wordRow);
    char GetCharacter() const { return Character; }
    virtual void SetCharacter(char c);
    // Sets the letter and rolls the display to it.
    void AnimateCharacter(char c);
    void SetSlot(LetterSlot* slot);
    LetterSlot* GetSlot() const;
    void SetWrong();
    void SetDefault();

    // Departures; each removes the card from the scene when it ends.
    engine::Task<void> MoveToScore();
    engine::Task<void> MoveToDeck();
    engine::Task<void> Disapear();
    void Destroy();

    virtual std::string Description() const { return {}; }
    virtual CardType GetModifier() const { return CardType::REGULAR; }

    // The card's opacity (its fade group's, when it has one).
    float Opacity() const;
    void SetOpacity(float alpha);

    std::string TypeName() const override { return "LetterCell"; }

protected:
    void Start() override;
    void Update() override;
    // Finds the display and the drag component on first need (cards are used before Start).
    void ResolveParts();
    static engine::Task<void> PlayOn(engine::Ref<LetterCell> self, engine::Ref<WordRow> wordRow);

private:
    engine::Task<void> FlyAway(engine::Vec2 worldTarget, float duration, engine::Ease fadeEase);
    bool resolved_ = false;
    float opacity_ = 1.0f;
};

}  // namespace quillrun
