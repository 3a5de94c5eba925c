/*
 * Checks that states and their names convert both ways, and that a comma-separated list of names
 * is read strictly and in order.
 */
#include <gtest/gtest.h>

#include "app/navigation/GameStateNames.hpp"
#include "base/extensions/EnumExtension.hpp"

namespace quillrun {
namespace {

TEST(GameStateNamesTest, EveryStateHasANameThatReadsBack) {
    for (GameState state : EnumExtension::Values<GameState>()) {
        std::string_view name = GameStateName(state);
        // An assertion, so that an empty name ends the test before it is looked up.
        ASSERT_FALSE(name.empty()) << static_cast<int>(state);
        EXPECT_EQ(GameStateFromName(name), state) << name;
    }
    EXPECT_TRUE(GameStateName(static_cast<GameState>(9)).empty()) << "there is no 9";
}

TEST(GameStateNamesTest, ListsAreExactNamesSeparatedByCommas) {
    auto states = ParseGameStates("IN_GAME,OOPS");
    ASSERT_TRUE(states.Ok());
    EXPECT_EQ(states.Value(), (std::vector<GameState>{GameState::IN_GAME, GameState::OOPS}));
    // One bad item refuses the whole list: wrong case, an empty item, a space or a trailing comma.
    for (const char* bad : {"", "in_game", "HOME,,EULA", " HOME", "HOME,"}) {
        EXPECT_FALSE(ParseGameStates(bad).Ok()) << bad;
    }
}

}  // namespace
}  // namespace quillrun
