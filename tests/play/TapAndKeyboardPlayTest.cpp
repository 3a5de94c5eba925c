/*
 * Plays the board by tapping and by keyboard and checks which row the offered card lands on. The
 * first group of tests shares one opening position: three rows holding C, D and H, with an A on
 * offer. From there a test sends pointer or key input, steps the host and reads the row words, the
 * offered card and the current selection. The last group hands a whole level to the autoplayer,
 * once per input mode, and expects a win.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "engine/input/Input.hpp"
#include "play/KeyboardPlay.hpp"
#include "play/LetterDragNDrop.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tools/autoplay/AutoPlayer.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;
using Key = engine::Input::Key;

// The score counter's stand-in and the keyboard player the in-game screen carries.
constexpr const char* kBoardExtras =
    R"({"name": "ScoreFlipper", "tag": "ScoreFlipper", "transform": {"position": [540, 1800]}},
       {"name": "Keys", "components": [{"type": "KeyboardPlay"}]})";

class TapAndKeyboardPlayTest : public PlayFixture {
protected:
    // The level has to be selected and the board loaded before the game starts. Of the script
    // CDHA, the opening serve puts C, D and H on the three rows and leaves A on offer, which card_
    // then remembers. A test can so tell that nothing was played by finding the same card still on
    // offer.
    void SetUp() override {
        PlayFixture::SetUp();
        MakeLevel(4, 3, 30, 5000);
        LoadBoard(kBoardExtras);
        Navigator::ResetStates({GameState::IN_GAME});
        StartGame("CDHA");
        card_ = LetterSpawn::CurrentLetter;
        ASSERT_TRUE(card_.IsAlive());
    }
    void TapCard() {
        Tap(card_->transform().WorldPosition());
        host_.RunFor(3ms);
    }
    void TapRow(int row) { Tap(Row(row)->NextSlot()->transform().WorldPosition()); }
    void Press(Key key) {
        engine::Input::KeyPressed(key);
        host_.Step();
    }
    // Asks for both the drag component's own flag and a visible ring, so a state the player cannot
    // see does not count as selected.
    bool Selected() const {
        auto* drag = card_->gameObject().GetComponent<LetterDragNDrop>();
        auto* ring = card_->gameObject().FindChild("Selected");
        return drag && drag->IsSelected() && ring && ring->ActiveInHierarchy();
    }
    static KeyboardPlay& Keys() { return *engine::World::Current().FindObjectOfType<KeyboardPlay>(); }

    engine::Ref<LetterCell> card_;
};

TEST_F(TapAndKeyboardPlayTest, ATapOnTheCardThenOnARowPlaysItThere) {
    TapCard();
    ASSERT_TRUE(Selected());
    EXPECT_GT(card_->transform().localScale.x, LetterDragNDrop::INITIAL_SCALE);
    TapRow(0);
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(Board(), (Strings{"CA", "D", "H"}));
    // The selection is a static, so it has to be emptied once the card is played; otherwise the
    // next tap on a row would still refer to the old card.
    EXPECT_EQ(LetterDragNDrop::Selected.Get(), nullptr);
}

TEST_F(TapAndKeyboardPlayTest, ATapOnABoardCardPlaysTheChosenCardOnItsRow) {
    TapCard();
    ASSERT_TRUE(Selected());
    // The tap lands on the C already lying in row 0, not on the free slot beside it, and must
    // still count as a tap on that row.
    Tap(Row(0)->GetLetters().front()->transform().WorldPosition());
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(Board(), (Strings{"CA", "D", "H"}));
}

TEST_F(TapAndKeyboardPlayTest, ASecondTapOnTheCardOrATapElsewhereLetsItGo) {
    TapCard();
    ASSERT_TRUE(Selected());
    TapCard();
    EXPECT_FALSE(Selected());

    TapCard();
    ASSERT_TRUE(Selected());
    Tap({60, 60});  // empty canvas, below the board
    host_.RunFor(3ms);
    EXPECT_FALSE(Selected());
    // Nothing was played, and a row tapped now does nothing either.
    TapRow(2);
    host_.RunFor(60ms);
    EXPECT_EQ(Board(), (Strings{"C", "D", "H"}));
    // The words alone would not show a card that was binned or replaced, so the offer is compared
    // with the card from SetUp as well.
    EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), card_.Get());
}

TEST_F(TapAndKeyboardPlayTest, ADragStillPlaysAndDropsTheSelection) {
    TapCard();
    ASSERT_TRUE(Selected());
    // Drop presses on the card that the tap has just selected, so the same press must be able to
    // turn into a drag.
    Drop(0);
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(Board(), (Strings{"CA", "D", "H"}));
    EXPECT_EQ(LetterDragNDrop::Selected.Get(), nullptr);
}

TEST_F(TapAndKeyboardPlayTest, NumberKeysPlayOnTheirRowAndMoveTheFocus) {
    Press(Key::Digit9);  // no ninth row: nothing happens
    host_.RunFor(30ms);
    EXPECT_EQ(Board(), (Strings{"C", "D", "H"}));
    // Digits count from one and rows from zero: Digit1 plays A on row 0, giving CA, and leaves the
    // focus there.
    Press(Key::Digit1);
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(Board(), (Strings{"CA", "D", "H"}));
    EXPECT_EQ(Keys().FocusedRow(), 0);
    EXPECT_TRUE(Row(0)->gameObject().FindChild("Focus")->ActiveInHierarchy());
    Press(Key::Up);
    EXPECT_EQ(Keys().FocusedRow(), 2);  // wraps from the first row to the last
    EXPECT_FALSE(Row(0)->gameObject().FindChild("Focus")->ActiveInHierarchy());
    EXPECT_TRUE(Row(2)->gameObject().FindChild("Focus")->ActiveInHierarchy());
    Press(Key::Down);
    EXPECT_EQ(Keys().FocusedRow(), 0);
}

TEST_F(TapAndKeyboardPlayTest, KeysWaitWhileAScreenIsOverTheBoard) {
    for (GameState over : {GameState::MAGNIFIER_JOKER, GameState::OOPS, GameState::STEP_REWARD}) {
        // The board stays loaded and playable underneath; only the extra state on top of IN_GAME
        // may hold the keys back. Each round starts from the same untouched board because the
        // round before it must have played nothing.
        Navigator::ResetStates({GameState::IN_GAME, over});
        Press(Key::Digit1);
        Press(Key::B);
        host_.RunFor(60ms);
        EXPECT_EQ(Board(), (Strings{"C", "D", "H"})) << static_cast<int>(over);
        EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), card_.Get());
    }
}

struct InputCase {
    const char* name;
    autoplay::AutoPlayer::InputMode input;
};

class EveryInputTest : public PlayFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(EveryInputTest, TheAutoplayerWinsALevelThroughIt) {
    MakeLevel(4, 3, 40, 1000);
    LoadBoard(kBoardExtras);
    // No letters are scripted here, so the cards keep the letters the deck deals.
    autoplay::AutoPlayer player(host_.GetEngine(), GetParam().input);
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    player.StartLevel();
    // The frame limit turns a stuck autoplayer into a failure instead of an endless run.
    ASSERT_TRUE(host_.RunUntil([&] { return player.Finished(); }, 60000));
    EXPECT_EQ(player.GetOutcome(), autoplay::AutoPlayer::Outcome::Win) << player.ResultLine();
    EXPECT_GT(player.MovesMade(), 3);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EveryInputTest,
                         ::testing::Values(InputCase{"Drag", autoplay::AutoPlayer::InputMode::Drag},
                                           InputCase{"Tap", autoplay::AutoPlayer::InputMode::Tap},
                                           InputCase{"Keyboard", autoplay::AutoPlayer::InputMode::Keyboard}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing
