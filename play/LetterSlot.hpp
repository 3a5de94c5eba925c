#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace quillrun {

class LetterCell;
class WordRow;

// One place of a row: holds at most one card and shows what a word ending here is worth.
class LetterSlot : public engine::Component {
public:
    // Position in the row, from 0 (Object::SlotIndex names the handle slot).
    int Index = 0;
    engine::Ref<quillrun::WordRow> WordRow;
    engine::Ref<LetterCell> Letter;
    int RewardCount = 0;
    bool IsHighlight = false;
    engine::Color DefaultColor{1, 1, 1, 0.5f};
    engine::Color HighlightColor{1, 1, 1, 0.85f};
    // Children named "Score", "Magnifier", "Background" and "Border", found at start.
    engine::Ref<engine::Label> Score;
    engine::Ref<engine::Button> Magnifier;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> Border;

    void Init(int rewardCount, int slotIndex, quillrun::WordRow* row);
    bool HasLetter() const { return Letter.IsAlive(); }
    // Takes the card: it flies into place and becomes the slot's child.
    engine::Task<void> Attach(LetterCell* letter);
    // Lets the card go (under the canvas, so it stays visible while it flies away).
    LetterCell* Detach();
    void SetHighlight(bool isHighlight) { IsHighlight = isHighlight; }
    int GetRewardCount() const { return RewardCount; }
    // The hint joker is offered from the fourth slot on, from the configured level on.
    bool HasHintJoker() const;
    // The magnifier's tap: pays for the hint and opens the hint banner.
    engine::Task<void> BuyHintJoker();

    // What the slot shows this frame (also read by tests).
    bool ShowsMagnifier() const;
    bool ShowsBorder() const;
    std::string ScoreText() const;
    engine::Color BackgroundColor() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "LetterSlot"; }

protected:
    void Start() override;
    void Update() override;

private:
    bool IsNext() const;
    engine::ScopedConnection magnifierClick_;
    engine::Color scoreColor_{0, 0, 0, 1};
};

}  // namespace quillrun
