#pragma once

#include <string>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"
#include "rules/GameSession.hpp"

namespace quillrun {

class LetterCell;
class LetterSlot;

// One word row: a line of slots that fill from the left. The row's word and card kinds are
// the game session's row of the same place on the board; the slots and cards show them.
class WordRow : public engine::Component {
public:
    static constexpr float kShakeInterval = 0.21f;
    static constexpr float kShakeAngle = 4.0f;

    static engine::Event<WordRow*> LetterAttachedEvent;
    static engine::Event<WordRow*> WordValidEvent;
    static engine::Event<WordRow*> CashingOutWordEvent;
    static engine::Event<WordRow*> CashedOutWordEvent;

    // Scene data: every slot is made from it.
    engine::TemplateRef SlotTemplate;
    std::vector<engine::Ref<LetterSlot>> Slots;
    int LetterCount = 0;
    int RewardCount = 0;

    void Init(int letterCount);
    std::vector<LetterSlot*> GetSlots() const;
    std::vector<LetterCell*> GetLetters() const;
    std::vector<LetterSlot*> GetEmptySlots() const;
    LetterSlot* NextSlot() const;
    bool IsFull() const { return NextSlot() == nullptr; }
    bool IsEmpty() const { return GetLetters().empty(); }
    std::string GetWord() const;
    std::vector<CardType> GetModifiers() const;
    bool HasValidWord() const;
    int GetRewardCount() const;
    // This row's state as the board shows it; an empty row when the row is not on the board.
    const rules::RowState& State() const;

    engine::Task<void> AttachLetter(LetterCell* letter);
    engine::Task<void> CashWord();
    engine::Task<void> CleanWord();
    engine::Task<void> ClickCashWord();
    void StartShake();
    void StopShake();
    bool IsShaking() const { return shaking_; }

    // Hover highlight from a dragged card's area.
    void OnCardEnter();
    void OnCardLeave();

    static void ResetEvents();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "WordRow"; }

    // A tap on the row plays the card the player selected by a tap.
    bool OnPointerClick(const engine::PointerEvent& e) override;

protected:
    void Update() override;

private:
    static engine::Task<void> CashAnimation(engine::Ref<WordRow> self);
    static engine::Task<void> BombAnimation(engine::Ref<WordRow> self);
    static engine::Task<void> Tap(engine::Ref<WordRow> self);
    void Shake();
    const rules::RowState* ShownRow() const;

    bool shaking_ = false;
    float shakeClock_ = 0;
    float strength_ = 1;
    engine::Ref<LetterSlot> highlighted_;
};

}  // namespace quillrun
