#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace quillrun {

class LetterCell;

// The trash bin: throws the card on offer away and deals another. A game starts with as
// many free trashes as it has TRASH cards; later ones cost coins. (Its counter badge and
// open/closed pictures show the count and whether a card is over it.)
class TrashJokerButton : public engine::Component {
public:
    static constexpr int kPaidTrashCost = 25;

    int FreeJokerCount = 0;
    engine::Ref<engine::Label> CountLabel;
    // The badge holding the count; shown while free trashes are left.
    engine::Ref<engine::GameObject> CounterWidget;
    // The price the bin takes, shown once no free trash is left.
    engine::Ref<engine::GameObject> PriceWidget;
    // The picture that shows the bin open or closed (the button's own by default).
    engine::Ref<engine::Image> BinImage;
    std::string TrashOpenImage;
    // Taken from the button's own picture when it starts.
    std::string ClosedTrashImage;

    engine::Task<void> TrashIt(LetterCell* letterToTrash);
    // A card began or stopped overlapping the bin.
    void CardOver(bool over) { cardOver_ = over; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TrashJokerButton"; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { FreeJokerCount = 0; }
    void Update() override;

private:
    static engine::Task<void> Trash(engine::Ref<TrashJokerButton> self, engine::Ref<LetterCell> card);
    bool cardOver_ = false;
    engine::ScopedConnection click_;
};

}  // namespace quillrun
