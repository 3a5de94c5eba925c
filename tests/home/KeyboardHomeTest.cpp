/*
 * Checks keyboard focus on the main scene by sending key presses and comparing the path of the
 * focused object. Screens are put up directly through Navigator::ResetStates, then given 1.5
 * seconds to settle before the first key. Press sends a key, runs the host briefly and returns the
 * new path, so tests can read focus as plain text. One test follows the Tab order on the home
 * screen, a parameterised one checks that focus stays inside a popup, and the last presses Enter
 * on a fresh popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {
namespace {

// The keyboard on the real screens: Tab reaches what a tap reaches, and a popup keeps it.
class KeyboardHomeTest : public MainSceneFixture {
protected:
    void SetUp() override { SetUpFor("en-GB"); }
    // Walks from the focused object up through its parents, putting each name in front, which
    // gives a path such as "/Canvas/Settings/Panel/Close". With nothing focused the result is
    // empty, so it fails the prefix checks below.
    static std::string Focused() {
        std::string path;
        auto* s = engine::UiSystem::Current().Focus().Focused();
        for (engine::GameObject* o = s ? &s->gameObject() : nullptr; o; o = o->Parent())
            path = "/" + o->Name() + path;
        return path;
    }
    std::string Press(engine::Input::Key key) {
        engine::Input::KeyPressed(key);
        host_.RunFor(50ms);
        return Focused();
    }
};

TEST_F(KeyboardHomeTest, TabReachesTheDailyVideoAndTheLevelCellsInReadingOrder) {
    LoadGameAt(3);
    Navigator::ResetStates({GameState::HOME});
    host_.RunFor(1500ms);
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i)
        seen.push_back(Press(engine::Input::Key::Tab));
    // Position of the first stop whose path ends this way, or -1. Many cells share the name
    // LevelCell, so the first one reached counts; the leading slash makes the whole object name
    // match.
    auto at = [&seen](const std::string& end) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].ends_with(end))
                return static_cast<int>(i);
        return -1;
    };
    const int video = at("/DailyVideo");
    const int cell = at("/LevelCell");
    const int play = at("/PlayButton");
    ASSERT_GE(video, 0) << ::testing::PrintToString(seen);
    ASSERT_GE(cell, 0) << ::testing::PrintToString(seen);
    EXPECT_LT(video, cell) << "the top bar comes before the stage";
    // Also fails when the play button was not reached, since its -1 is below any valid cell
    // position.
    EXPECT_LT(cell, play) << "the stage's cells come before the play button under them";
}

struct PopupCase {
    const char* name;
    std::vector<GameState> shown;
    const char* root;  // the popup's own object
    const char* main;  // its main button, where focus starts
};
// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardPopupTest : public KeyboardHomeTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(KeyboardPopupTest, FocusStartsOnTheMainButtonAndNeverLeavesThePopup) {
    const auto& c = GetParam();
    LoadGameAt(12);
    Navigator::ResetStates(c.shown);
    host_.RunFor(1500ms);
    EXPECT_EQ(Focused(), std::string("/Canvas/") + c.root + "/" + c.main) << "before any key";
    for (int i = 0; i < 16; ++i) {
        // Every third press is Up (i = 2, 5, 8, 11, 14), so both Tab order and directional
        // movement are tried.
        const auto key = i % 3 == 2 ? engine::Input::Key::Up : engine::Input::Key::Tab;
        // The closing slash keeps a sibling whose name merely begins with the popup's name from
        // passing.
        EXPECT_TRUE(Press(key).starts_with(std::string("/Canvas/") + c.root + "/")) << Focused();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Popups, KeyboardPopupTest,
    ::testing::Values(PopupCase{"alert", {GameState::HOME, GameState::WARN_ALERT}, "WarnAlert", "Panel/Ok"},
                      PopupCase{"settings", {GameState::HOME, GameState::SETTINGS}, "Settings", "Panel/Close"},
                      PopupCase{"daily", {GameState::HOME, GameState::DAILY_REWARD}, "DailyReward", "Panel/Take"},
                      PopupCase{"preview", {GameState::HOMESOLO, GameState::LEVEL_PREVIEW}, "LevelPreview",
                                "Panel/Play"},
                      PopupCase{"over", {GameState::IN_GAME, GameState::GAME_OVER}, "GameOver", "Panel/Retry"}),
    [](const auto& info) { return std::string(info.param.name); });

// No Tab comes first, so Enter acts on the focus the popup set by itself. Home must remain
// underneath once the alert is gone.
TEST_F(KeyboardHomeTest, EnterOnAFreshPopupPressesItsMainButton) {
    LoadGameAt(3);
    Navigator::ResetStates({GameState::HOME, GameState::WARN_ALERT});
    host_.RunFor(1500ms);
    Press(engine::Input::Key::Return);
    host_.RunFor(1000ms);
    EXPECT_FALSE(Navigator::HasState({GameState::WARN_ALERT}));
    EXPECT_TRUE(Navigator::HasState({GameState::HOME}));
}

}  // namespace
}  // namespace quillrun::testing
