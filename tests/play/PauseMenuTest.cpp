/*
 * Tests the pause menu on the real game screen: pausing and resuming, backing out with Escape,
 * quitting after a confirmation, and the question asked when the window is closed. SetUp places
 * two cards and keeps a copy of the board, which the tests compare with later to see that the game
 * was left alone. Button clicks are invoked directly and keys go through the input system, each
 * followed by one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/World.hpp"
#include "dictionary/Words.hpp"
#include "engine/ui/Button.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/PauseMenu.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Key = engine::Input::Key;

// A game with two cards placed, on the real in-game screen.
class PauseMenuTest : public MainSceneFixture {
protected:
    void SetUp() override {
        SetUpFor("en-GB");
        LoadGameAt(12);
        Navigator::ResetStates({GameState::IN_GAME});
        ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 600));
        // Counted once a card is on offer and before one is placed, so later counts can be given
        // as this number plus the cards played.
        dealt_ = Letters();
        for (int placed = 0; placed < 2; ++placed) {
            ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 600));
            Press(FittingKey());
            host_.RunFor(1500ms);
        }
        board_ = Board();
        // Stops the test here if either key press failed to place its card.
        ASSERT_EQ(Letters(), dealt_ + 2);
    }
    // The key of the first row the dealt card fits: which letter comes depends on the word lists.
    static Key FittingKey() {
        // A blank stands in when no card is on offer, which avoids reading a null card.
        const char letter = LetterSpawn::CurrentLetter ? LetterSpawn::CurrentLetter->GetCharacter() : ' ';
        const auto rows = Board();
        for (size_t row = 0; row < rows.size(); ++row) {
            const std::string word = rows[row] + letter;
            // Relies on the digit keys having consecutive values: row 0 gives Digit1 and row 2
            // gives Digit1 + 2, which is Digit3.
            if (Words::IsValidWord(word) || Words::HasPossibleWords(word))
                return static_cast<Key>(static_cast<int>(Key::Digit1) + static_cast<int>(row));
        }
        ADD_FAILURE() << "the card " << letter << " fits no row";
        // ADD_FAILURE records the failure but does not return, so a key is still needed.
        return Key::Digit1;
    }
    void Press(Key key) {
        engine::Input::KeyPressed(key);
        host_.Step();
    }
    // Invoking onClick skips the pointer's hit test, so the check for an active button is what
    // keeps a hidden one from being clicked.
    void Click(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button && button->gameObject().ActiveInHierarchy());
        button->onClick.Invoke();
        host_.Step();
    }
    static std::vector<std::string> Board() {
        std::vector<std::string> words;
        for (auto* row : WordList::Rows())
            words.push_back(row->GetWord());
        return words;
    }
    static int Letters() {
        int count = 0;
        for (auto* row : WordList::Rows())
            count += static_cast<int>(row->GetLetters().size());
        return count;
    }
    static PauseMenu& Menu() { return *engine::World::Current().FindObjectOfType<PauseMenu>(); }
    // A copy of the whole list, so that comparing it also catches an extra state left beside
    // IN_GAME.
    static std::vector<GameState> States() {
        return {Navigator::ActiveSteps().begin(), Navigator::ActiveSteps().end()};
    }

    std::vector<std::string> board_;
    int dealt_ = 0;  // the letters the rows start with
};

TEST_F(PauseMenuTest, PausingAndResumingKeepsTheGameAndTheBoardWaitsMeanwhile) {
    Click(Menu().PauseButton);
    ASSERT_TRUE(Menu().IsOpen());
    EXPECT_EQ(PauseMenu::Shown(), &Menu());
    // The board's keys do nothing under the panel.
    host_.RunFor(500ms);
    Press(Key::Digit3);
    // As long as SetUp gives a placed card, so a key that did get through would show on the board
    // by now.
    host_.RunFor(1500ms);
    EXPECT_EQ(Board(), board_);
    Click(Menu().ResumeButton);
    EXPECT_FALSE(Menu().IsOpen());
    host_.RunFor(1000ms);
    EXPECT_EQ(States(), std::vector<GameState>{GameState::IN_GAME});
    EXPECT_EQ(Board(), board_);
    // The unchanged board alone would not prove that play goes on, so one more card is placed,
    // making three.
    Press(FittingKey());
    host_.RunFor(1500ms);
    EXPECT_EQ(Letters(), dealt_ + 3);
}

TEST_F(PauseMenuTest, EscPausesThenBacksOutOfTheQuestionThenResumes) {
    Press(Key::Escape);
    ASSERT_TRUE(Menu().IsOpen());
    Click(Menu().QuitButton);
    ASSERT_TRUE(Menu().IsAsking());
    // One question panel serves both quitting the level and closing the game; the active text
    // tells which was asked.
    EXPECT_TRUE(Menu().QuitLevelText->ActiveSelf());
    EXPECT_FALSE(Menu().CloseGameText->ActiveSelf());
    Press(Key::Escape);
    EXPECT_FALSE(Menu().IsAsking());
    EXPECT_TRUE(Menu().IsOpen());
    // The third Escape resumes, because the second closed only the question and left the menu
    // open.
    Press(Key::Escape);
    EXPECT_FALSE(Menu().IsOpen());
    host_.RunFor(1500ms);
    EXPECT_EQ(States(), std::vector<GameState>{GameState::IN_GAME});
    EXPECT_EQ(Board(), board_);
}

TEST_F(PauseMenuTest, QuittingTheLevelTakesTheConfirmation) {
    Click(Menu().PauseButton);
    Click(Menu().QuitButton);
    host_.RunFor(500ms);
    // Half a second after the first click the game is still running, so only the confirmation can
    // end it.
    EXPECT_EQ(States(), std::vector<GameState>{GameState::IN_GAME});
    Click(Menu().ConfirmQuitButton);
    ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::LEVEL_PREVIEW}); }, 900));
    EXPECT_FALSE(Navigator::HasState({GameState::IN_GAME}));
}

TEST_F(PauseMenuTest, ClosingTheWindowAsksFirstAndASecondCloseGoes) {
    // False holds the window open and brings up the question; asking again while it is showing
    // returns true.
    EXPECT_FALSE(engine::Application::AskToClose());
    ASSERT_TRUE(Menu().IsAsking());
    EXPECT_TRUE(Menu().CloseGameText->ActiveSelf());
    EXPECT_FALSE(Menu().QuitLevelText->ActiveSelf());
    EXPECT_TRUE(engine::Application::AskToClose());

    // "Keep playing", then the close is asked again; yes ends the application.
    Click(Menu().CancelButton);
    // False again, because cancelling took the question away and the next close starts from the
    // beginning.
    EXPECT_FALSE(engine::Application::AskToClose());
    Click(Menu().ConfirmQuitButton);
    EXPECT_TRUE(host_.GetEngine().QuitRequested());
}

TEST_F(PauseMenuTest, WithNoGameUnderWayTheWindowClosesAtOnce) {
    // Replaces the IN_GAME state from SetUp, so there is no game left to ask about.
    Navigator::ResetStates({GameState::HOMESOLO});
    host_.RunFor(1000ms);
    EXPECT_TRUE(engine::Application::AskToClose());
}

}  // namespace
}  // namespace quillrun::testing
