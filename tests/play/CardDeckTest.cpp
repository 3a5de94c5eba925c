#include <gtest/gtest.h>

#include "play/CardDeck.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

class CardDeckTest : public PlayFixture {};

// A game lost on an empty deck hid the counter, and nothing showed it again for the next game.
TEST_F(CardDeckTest, TheCounterComesBackForTheGameAfterAnEmptyDeck) {
    LoadBoard();
    MakeLevel(4, 3, 6, 5000);
    StartGame("CATDOGBAT");
    auto* deck = engine::World::Current().FindObjectOfType<CardDeck>(true);
    ASSERT_NE(deck, nullptr);
    auto& counter = deck->gameObject();
    EXPECT_TRUE(counter.ActiveInHierarchy());

    // The deck runs out: the counter hides.
    SetDeck({});
    host_.RunFor(1500ms);
    EXPECT_FALSE(counter.ActiveInHierarchy());

    // The next game deals a full deck again: its counter shows, with the count.
    Navigator::ResetStates({GameState::IN_GAME});
    MakeLevel(4, 3, 12, 5000);
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    host_.RunFor(1500ms);
    EXPECT_TRUE(counter.ActiveInHierarchy());
    EXPECT_GT(LetterSpawn::Cards.size(), 0u);
    EXPECT_EQ(CardDeck::LastCardCount, static_cast<int>(LetterSpawn::Cards.size())) << "and it counts again";
}

}  // namespace
}  // namespace quillrun::testing
