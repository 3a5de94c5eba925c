/*
 * Plays the in-game screen, the hint list and the failure screen together, with taps, keys and
 * button presses in place of direct calls to the flows. SetUp narrows the dictionary to a few
 * words, so the hints can be listed in full, and LoadScreens builds the scene and waits for the
 * first card on offer. The tests then play letters, open a screen and check its texts, the
 * navigator's states and the balance. Shot may be called after any step and does nothing unless
 * pictures are asked for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/LetterSlot.hpp"
#include "play/jokers/KeepPlayingButton.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "tests/play/score/WidgetFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// The in-game screen with its hint list and failure screen from the shipped templates,
// played through the pointer. With QUILLRUN_SHOTS set to a folder, each step is also
// saved there as a picture.
class InGameScreensTest : public WidgetFixture {
protected:
    void SetUp() override {
        // The base fixture comes first; the words and the resource folders below are set on top of
        // what it prepares.
        WidgetFixture::SetUp();
        UseWords({"car",   "card",  "care",  "carp",  "cars", "cart", "cards", "cares",
                  "cargo", "carol", "carps", "carts", "dog",  "dogs", "doge",  "hop",
                  "hope",  "hops",  "home",  "homes", "bat",  "bats", "tab",   "tabs"});
        // The shipped fonts, so the pictures carry their texts.
        auto roots = engine::Resources::Roots();
        // Added behind the existing folders, which stay in place.
        roots.push_back(QUILLRUN_GENERATED_RESOURCES);
        engine::Resources::SetRoots(roots);
    }
    void LoadScreens() {
        // Level index 10 is late enough for the magnifier to be offered.
        MakeLevel(5, 3, 40, 3000, {}, 10);
        Player::SetBalance(500);
        auto task = engine::SceneManager::Current().LoadSceneFromText("Screens", R"({"objects": [
          {"name": "Services", "components": [{"type": "Navigator"}, {"type": "GameManager"},
                                              {"type": "GameUIScale", "SlotTemplate": 100}]},
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
           "components": [{"type": "Canvas", "BackgroundColor": "#2B1D6E"}],
           "children": [
             {"template": "InGame", "name": "InGame", "active": false},
             {"template": "screens/MagnifierJoker", "name": "MagnifierJoker", "active": false},
             {"template": "Oops", "name": "Oops", "active": false}]}]})");
        // A failed assertion leaves this helper but not the test that called it; the test goes on
        // with an unfinished scene.
        ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.Result());
        // Scripted before the navigator enters the game, so that C, D and H open the rows and A is
        // offered first.
        Script("CDHA");
        Navigator::ResetStates({GameState::IN_GAME});
        ASSERT_TRUE(WaitForOffer());
    }

    void Shot(const std::string& name) {
        // Without the variable the function returns here, so an ordinary run writes no files.
        const char* folder = std::getenv("QUILLRUN_SHOTS");
        if (!folder)
            return;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(host_.GetScreen().SaveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
};

TEST_F(InGameScreensTest, TheChosenCardAndTheRowFocusShowAndHOpensTheHintList) {
    LoadScreens();
    Play(0, 'A');
    Play(0, 'R');
    // Fetched after both plays, because each play uses up the card then on offer.
    auto* card = LetterSpawn::CurrentLetter.Get();
    ASSERT_NE(card, nullptr);
    Tap(card->transform().WorldPosition());
    host_.RunFor(30ms);
    EXPECT_TRUE(card->gameObject().FindChild("Selected")->ActiveInHierarchy());
    Shot("card-selected");
    // No row has the focus yet, so the first press of Down lands on the top row, and H then asks
    // for the hint of that row.
    engine::Input::KeyPressed(engine::Input::Key::Down);
    host_.RunFor(30ms);
    EXPECT_TRUE(Row(0)->gameObject().FindChild("Focus")->ActiveInHierarchy());
    Shot("row-focus");
    engine::Input::KeyPressed(engine::Input::Key::H);
    host_.RunFor(1500ms);
    EXPECT_TRUE(Navigator::HasState({GameState::MAGNIFIER_JOKER}));
    // The key costs the same 50 coins as a tap on the magnifier.
    EXPECT_EQ(Player::GetBalance(), 450);
}

TEST_F(InGameScreensTest, MagnifierOpensTheHintListGroupedByLength) {
    LoadScreens();
    Play(0, 'A');
    Play(0, 'R');
    Shot("board-car");
    auto* slot = Row(0)->NextSlot();
    // CAR fills three slots, so the next one is the fourth, the first that can offer a hint.
    ASSERT_TRUE(slot->ShowsMagnifier());
    host_.Step();
    Tap(slot->Magnifier->transform().WorldPosition());
    host_.RunFor(1500ms);
    EXPECT_TRUE(Navigator::HasState({GameState::MAGNIFIER_JOKER}));
    EXPECT_EQ(Player::GetBalance(), 450);
    auto* banner = MagnifierJokerBanner::Instance();
    ASSERT_NE(banner, nullptr);
    std::vector<std::string> words;
    for (size_t i = 0; i < banner->ScrollViewContent->ChildCount(); ++i) {
        auto& entry = banner->ScrollViewContent->Child(i);
        // Section headers and separators are children of the same content and are passed over by
        // name.
        if (entry.Name() == "HintWord")
            words.push_back(entry.GetComponentInChildren<engine::Label>(true)->Text());
    }
    // CAR itself is not listed, only longer words: five of four letters and then six of five,
    // alphabetical within a length. The list makes objects just for lines in sight, so this check
    // needs all eleven to fit on the screen.
    EXPECT_EQ(words, (std::vector<std::string>{"CARD", "CARE", "CARP", "CARS", "CART", "CARDS", "CARES",
                                               "CARGO", "CAROL", "CARPS", "CARTS"}));
    Shot("hint-list");
    Navigator::RemoveStates({GameState::MAGNIFIER_JOKER});
    // Closing takes time, so the banner is checked a second after its state is removed.
    host_.RunFor(1000ms);
    EXPECT_FALSE(banner->gameObject().ActiveInHierarchy());
    EXPECT_EQ(banner->ScrollViewContent->ChildCount(), 0u) << "the list empties when it closes";
}

TEST_F(InGameScreensTest, FailedCardShowsItsWordAndTheRescueCountdownThenCoins) {
    LoadScreens();
    Play(1, 'O');
    // No word begins with DOX, so dropping the X on DO fails the card.
    SetOffer(*LetterSpawn::CurrentLetter, 'X');
    Drop(1);
    host_.RunFor(400ms);
    ASSERT_TRUE(Navigator::HasState({GameState::OOPS}));
    EXPECT_EQ(InvalidWordPopup::Letters(), "DOX");
    auto* rescue = engine::World::Current().FindObjectOfType<KeepPlayingButton>();
    ASSERT_NE(rescue, nullptr);
    // The three looks at the countdown come about 0.4, 2.4 and 5.6 s after the drop: "4", then
    // "2", then past its five seconds, when the rescue has to be paid for.
    EXPECT_EQ(rescue->CountdownLabel->Text(), "4");
    Shot("oops-4");
    host_.RunFor(2000ms);
    EXPECT_EQ(rescue->CountdownLabel->Text(), "2");
    Shot("oops-2");
    host_.RunFor(3200ms);
    EXPECT_EQ(rescue->State, KeepPlayingButton::ButtonState::MUST_PAY);
    Shot("oops-coins");
    rescue->Button->Press();
    host_.RunFor(2000ms);
    EXPECT_EQ(Navigator::ActiveSteps(), StateSet{GameState::IN_GAME});
    // The late rescue costs 100 of the 500 coins.
    EXPECT_EQ(Player::GetBalance(), 400);
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "DO", "H"})) << "the failed card is gone";
    Shot("rescued");
}

}  // namespace
}  // namespace quillrun::testing
