/*
 * Drags the card on offer with the pointer and checks where it ends up: back at its start, in the
 * bin or in a row. The outcome is decided on release by what the card overlaps at that moment, so
 * passing over a row leaves no trace. Each test starts from the same board, with C, D and H in the
 * rows and A on offer.
 */
#include <gtest/gtest.h>

#include "engine/trigger/TriggerArea.hpp"
#include "play/TrashJokerButton.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;

class LetterDragNDropTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        MakeLevel(4, 3, 30, 5000);
        LoadBoard();
        StartGame("CDHA");
        // Kept as a reference, since LetterSpawn::CurrentLetter moves on to another card once this
        // one is played or binned.
        card_ = LetterSpawn::CurrentLetter;
        start_ = card_->transform().WorldPosition();
    }
    // The card went back where the drag began, at the offer scale, and is still on offer.
    void ExpectReturned() {
        // The way back takes time, so position and scale are read after 120 ms.
        host_.RunFor(120ms);
        ASSERT_TRUE(card_.IsAlive());
        EXPECT_NEAR(card_->transform().WorldPosition().x, start_.x, 0.5);
        EXPECT_NEAR(card_->transform().WorldPosition().y, start_.y, 0.5);
        EXPECT_NEAR(card_->transform().localScale.x, LetterDragNDrop::INITIAL_SCALE, 1e-3);
        EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), card_.Get());
        EXPECT_TRUE(LetterSpawn::CanUseLetter());
        EXPECT_EQ(Board(), (Strings{"C", "D", "H"}));
    }
    engine::Ref<LetterCell> card_;
    engine::Vec2 start_;
};

TEST_F(LetterDragNDropTest, DropOnAFullRowReturnsTheCard) {
    // Fill the row by hand: in play a full row is cashed or failed before a card comes.
    for (auto* slot : Row(0)->GetEmptySlots()) {
        // Puts a card straight into each of the three free slots, which bypasses play: nothing is
        // scored, cashed or dealt.
        auto made = engine::SceneManager::Current().Instantiate("LetterCard", &slot->gameObject());
        slot->Letter = made.Value()->GetComponent<LetterCell>();
    }
    ASSERT_TRUE(Row(0)->IsFull());
    // ExpectReturned can't be used here, because it requires row 0 to hold only C.
    DragTo(Row(0)->transform().WorldPosition());
    host_.RunFor(120ms);
    ASSERT_TRUE(card_.IsAlive());
    EXPECT_NEAR(card_->transform().WorldPosition().x, start_.x, 0.5);
    EXPECT_NEAR(card_->transform().localScale.x, LetterDragNDrop::INITIAL_SCALE, 1e-3);
    EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), card_.Get());
}

TEST_F(LetterDragNDropTest, DropOnEmptySpaceReturnsTheCard) {
    DragTo({540, 500});
    ExpectReturned();
}

TEST_F(LetterDragNDropTest, CardDraggedOverARowAndAwayIsNotPlayedThere) {
    auto& screen = host_.GetScreen();
    screen.PointerDown(start_);
    host_.Step();
    engine::Vec2 over = Row(0)->NextSlot()->transform().WorldPosition();
    // Eight equal moves with a frame after each, so the overlap is worked out along the way; at i
    // = 8 the pointer is exactly over the slot.
    for (int i = 1; i <= 8; ++i) {
        screen.PointerMove(start_ + (over - start_) * (static_cast<float>(i) / 8));
        host_.Step();
    }
    EXPECT_TRUE(Row(0)->NextSlot()->IsHighlight) << "the row shows where the card would go";
    for (int i = 1; i <= 8; ++i) {
        screen.PointerMove(over + (engine::Vec2{540, 500} - over) * (static_cast<float>(i) / 8));
        host_.Step();
    }
    // The highlight has to go while the card is still held, before the release.
    EXPECT_FALSE(Row(0)->NextSlot()->IsHighlight);
    screen.PointerUp({540, 500});
    host_.Step();
    ExpectReturned();
}

TEST_F(LetterDragNDropTest, BinWinsOverARowTheCardAlsoOverlaps) {
    auto* bin = ShowBin(1);
    // Put the bin right over the first row's next slot, so the card overlaps both.
    auto& binObject = bin->gameObject();
    binObject.transform().SetWorldPosition(Row(0)->NextSlot()->transform().WorldPosition());
    // Lets the engine take in the new position of the bin before the drag starts.
    host_.Step();
    Script("B");
    DragTo(binObject.transform().WorldPosition());
    WaitForOffer();
    EXPECT_FALSE(card_.IsAlive()) << "the card went into the bin";
    EXPECT_EQ(Board(), (Strings{"C", "D", "H"}));
    // The bin had one free use and the drop spent it.
    EXPECT_EQ(bin->FreeJokerCount, 0);
    EXPECT_EQ(LetterSpawn::CurrentLetter->GetCharacter(), 'B');
    EXPECT_EQ(AnalyticsService::TrackedEvents(), Strings{"Joker Bin"});
}

TEST_F(LetterDragNDropTest, DropOnARowPlaysTheCardThere) {
    Drop(0);
    WaitForOffer();
    EXPECT_EQ(Board(), (Strings{"CA", "D", "H"}));
    EXPECT_TRUE(card_.IsAlive());
    // A played card stays alive in its row but can't be picked up again, and without an area it
    // can't be hit by later drags.
    EXPECT_FALSE(card_->gameObject().GetComponent<LetterDragNDrop>()->IsDragable);
    EXPECT_EQ(card_->gameObject().GetComponent<engine::TriggerArea>(), nullptr)
        << "a played card has no area";
}

}  // namespace
}  // namespace quillrun::testing
