#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// Esc is "back" on the desktop: it leaves the topmost screen only. In a game it pauses (the
// pause panel is over the board, no screen changes); over a game a popup closes and the game
// goes on; the preview goes back home. A screen without a way back of its own keeps Esc
// from the screens under it.
struct EscapeCase {
    const char* name;
    std::vector<GameState> shown;
    std::vector<GameState> after;  // exactly these screens once Esc is handled
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeKeyTest : public MainSceneFixture, public ::testing::WithParamInterface<EscapeCase> {
protected:
    void SetUp() override { SetUpFor("en-GB"); }
};

TEST_P(EscapeKeyTest, LeavesOnlyTheTopmostScreen) {
    const auto& c = GetParam();
    LoadGameAt(12);
    Navigator::ResetStates({c.shown});
    host_.RunFor(1500ms);
    engine::Input::KeyPressed(engine::Input::Key::Escape);
    host_.RunFor(1500ms);
    std::vector<GameState> states(Navigator::ActiveSteps().begin(), Navigator::ActiveSteps().end());
    EXPECT_EQ(states, c.after) << ::testing::PrintToString(states);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeKeyTest,
    ::testing::Values(EscapeCase{"game", {GameState::IN_GAME}, {GameState::IN_GAME}},
                      EscapeCase{
                          "hint", {GameState::IN_GAME, GameState::MAGNIFIER_JOKER}, {GameState::IN_GAME}},
                      EscapeCase{"step", {GameState::IN_GAME, GameState::STEP_REWARD}, {GameState::IN_GAME}},
                      EscapeCase{"over", {GameState::IN_GAME, GameState::GAME_OVER}, {GameState::HOMESOLO}},
                      EscapeCase{"preview", {GameState::LEVEL_PREVIEW}, {GameState::HOMESOLO}},
                      EscapeCase{"alert", {GameState::IN_GAME, GameState::WARN_ALERT}, {GameState::IN_GAME}},
                      EscapeCase{"store", {GameState::IN_GAME, GameState::STORE}, {GameState::IN_GAME}},
                      EscapeCase{"daily", {GameState::HOME, GameState::DAILY_REWARD}, {GameState::HOME}},
                      EscapeCase{"settings", {GameState::HOME, GameState::SETTINGS}, {GameState::HOME}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing
