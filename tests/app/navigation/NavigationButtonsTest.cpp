/*
 * Presses the navigation buttons on a headless host and checks which steps Navigator ends up with
 * and how many navigations it announced. Tests that click build a button with its component, step
 * the host once and then press. A table covers the buttons that navigate within the click; the
 * tests after it cover a deferred navigation, reactivation, a missing button, a touch and the
 * terms. Navigator, the input and the game mode are reached through static calls, so the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/navigation/AgreeToTermsButton.hpp"
#include "app/navigation/BackToHomeButton.hpp"
#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/CloseWhenTouchScreen.hpp"
#include "app/navigation/GameOverCloseButton.hpp"
#include "app/navigation/LegsGoToButton.hpp"
#include "app/navigation/LetsGoButton.hpp"
#include "app/navigation/NavigateOnClick.hpp"
#include "app/navigation/Navigator.hpp"
#include "app/navigation/NewGameButton.hpp"
#include "app/navigation/NextLevelButton.hpp"
#include "app/navigation/RemoveStateOnClick.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "player/Player.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

using S = GameState;

class NavigationButtonTest : public ::testing::Test {
protected:
    // The listener is added after the starting steps are set, so `announced` holds only what the
    // test itself causes. Starting with two steps lets a test tell removing one from replacing
    // both.
    void SetUp() override {
        Navigator::Reset();
        Navigator::SetActiveSteps({S::WIN, S::IN_GAME});
        unsubscribe = Navigator::OnNavigation(
            [this](const StateSet&, const StateSet& next) { announced.push_back(next); });
    }
    void TearDown() override {
        Navigator::Reset();
        // ButtonTargetTest replaces this function with one returning its row's mode; without the
        // reset a tournament row would change the way back in later tests.
        BackToHomeButton::CurrentGameMode() = [] { return GameMode::NORMAL; };
        engine::Input::Reset();
    }
    // An object with a button and the component `add` puts on it.
    engine::Button& MakeButton(const std::function<void(engine::GameObject&)>& add) {
        // The button goes on before `add` runs because a component may look for it while being
        // added: the buttonless test below expects the error without stepping a frame.
        auto& object = engine::GameObject::Create("Button");
        auto& button = object.AddComponent<engine::Button>();
        add(object);
        return button;
    }

    engine::HeadlessHost host;
    std::vector<StateSet> announced;
    std::function<void()> unsubscribe;
};

struct ButtonCase {
    const char* name;
    std::function<void(engine::GameObject&)> add;
    GameMode mode;
    StateSet expected;
};

class ButtonTargetTest : public NavigationButtonTest, public ::testing::WithParamInterface<ButtonCase> {};

// No advert is ever ready yet, so every button navigates in the click itself.
TEST_P(ButtonTargetTest, ClickResetsToItsTargetAtOnce) {
    // The mode is captured by value, so the stored function does not depend on the test's
    // parameter staying alive.
    BackToHomeButton::CurrentGameMode() = [mode = GetParam().mode] { return mode; };
    auto& button = MakeButton(GetParam().add);
    host.Step();
    button.Press();
    // No frame is stepped after the press, so a button that put its navigation off would leave
    // this at zero.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(Navigator::ActiveSteps(), GetParam().expected);
}

// Builds the `add` function of a row for component type T, which has to be named because no
// argument reveals it. `configure` runs after the component has been added, so its values are not
// yet set while that happens; left out, it is null and skipped.
template <typename T>
std::function<void(engine::GameObject&)> Add(std::function<void(T&)> configure = nullptr) {
    return [configure](engine::GameObject& object) {
        auto& component = object.AddComponent<T>();
        if (configure)
            configure(component);
    };
}

// Each row starts from WIN and IN_GAME. RemoveStateOnClick takes out WIN and leaves IN_GAME, while
// NavigateOnClick drops both for SETTINGS. Buttons that depend on the game mode appear twice, once
// for each way back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTargetTest,
    ::testing::Values(
        ButtonCase{"NavigateOnClick",
                   Add<NavigateOnClick>([](auto& b) { b.TargetState = S::SETTINGS; }),
                   GameMode::NORMAL,
                   {S::SETTINGS}},
        ButtonCase{"RemoveStateOnClick",
                   Add<RemoveStateOnClick>([](auto& b) { b.StateToRemove = S::WIN; }),
                   GameMode::NORMAL,
                   {S::IN_GAME}},
        ButtonCase{"LegsGoToWithInterstitial",
                   Add<LegsGoToButton>([](auto& b) {
                       // Paired with the row below, which leaves ShowInterstitial alone: both must
                       // navigate at once.
                       b.StateToGo = S::TOURNOIS_PREVIEW;
                       b.ShowInterstitial = true;
                   }),
                   GameMode::NORMAL,
                   {S::TOURNOIS_PREVIEW}},
        ButtonCase{"LegsGoToDirect",
                   Add<LegsGoToButton>([](auto& b) { b.StateToGo = S::STORE; }),
                   GameMode::NORMAL,
                   {S::STORE}},
        ButtonCase{"LetsGo", Add<LetsGoButton>(), GameMode::NORMAL, {S::IN_GAME}},
        ButtonCase{"BackToHomeSolo", Add<BackToHomeButton>(), GameMode::NORMAL, {S::HOMESOLO}},
        ButtonCase{"BackToHomeTournament", Add<BackToHomeButton>(), GameMode::TOURNAMENT, {S::HOMETOURNOIS}},
        ButtonCase{"NewGame", Add<NewGameButton>(), GameMode::NORMAL, {S::LEVEL_PREVIEW}},
        ButtonCase{"BackToLevelPreview", Add<BackToLevelPreview>(), GameMode::NORMAL, {S::LEVEL_PREVIEW}},
        ButtonCase{"GameOverClose", Add<GameOverCloseButton>(), GameMode::NORMAL, {S::LEVEL_PREVIEW}},
        // A tournament's try is spent: its way back is the lobby, whose PLAY spends the next.
        ButtonCase{"NewGameTournament", Add<NewGameButton>(), GameMode::TOURNAMENT, {S::HOMETOURNOIS}},
        ButtonCase{"BackToLevelPreviewTournament",
                   Add<BackToLevelPreview>(),
                   GameMode::TOURNAMENT,
                   {S::HOMETOURNOIS}},
        ButtonCase{
            "GameOverCloseTournament", Add<GameOverCloseButton>(), GameMode::TOURNAMENT, {S::HOMETOURNOIS}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationButtonTest, NextLevelClickedTwiceInAFrameNavigatesOnceOnTheNextFrame) {
    auto& button = MakeButton(Add<NextLevelButton>());
    host.Step();
    button.Press();
    button.Press();
    EXPECT_TRUE(announced.empty()) << "the click only raises the flag";
    EXPECT_TRUE(button.gameObject().GetComponent<NextLevelButton>()->ShouldNavigate);
    // One frame would be enough to navigate. The extra two show that the flag was consumed, since
    // a flag left raised would announce again.
    host.RunFrames(3);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOMESOLO}));
    EXPECT_FALSE(button.gameObject().GetComponent<NextLevelButton>()->ShouldNavigate);
}

TEST_F(NavigationButtonTest, ReactivatedButtonsStillActOncePerClick) {
    auto& remove = MakeButton(Add<RemoveStateOnClick>([](auto& b) { b.StateToRemove = S::WIN; }));
    auto& reset = MakeButton(Add<NavigateOnClick>([](auto& b) { b.TargetState = S::HOME; }));
    host.Step();
    // The step above has already run with both objects active, so this is a second activation. A
    // handler added each time without removing the old one could push the count past two.
    for (auto* object : {&remove.gameObject(), &reset.gameObject()}) {
        object->SetActive(false);
        object->SetActive(true);
    }
    remove.Press();
    reset.Press();
    EXPECT_EQ(announced.size(), 2u) << "one handler each, however often they were activated";
    // The first press leaves IN_GAME and the second replaces it with HOME, so the order of the
    // presses decides the final set.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME}));
}

TEST_F(NavigationButtonTest, ButtonlessObjectIsReportedNotFatal) {
    engine::GameObject::Create("Bare").AddComponent<LetsGoButton>();
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "LetsGoButton: object Bare has no button"));
}

TEST_F(NavigationButtonTest, CloseWhenTouchScreenHidesOnAnyTouchWithoutNavigating) {
    auto& hint = engine::GameObject::Create("Hint");
    hint.AddComponent<CloseWhenTouchScreen>();
    // Frames without a touch come first, to show that the hint does not hide by itself.
    host.RunFrames(2);
    EXPECT_TRUE(hint.ActiveSelf());
    // The touch is put in before the step because the hint reacts during a frame. It is never
    // lifted here; TearDown clears the input.
    engine::Input::PointerDown(1, {10, 10});
    host.Step();
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_TRUE(announced.empty());
}

TEST_F(NavigationButtonTest, AgreeingToTheTermsEndsTheNewPlayerAndStartsPlaying) {
    testsupport::TempDir dir;
    // The store is opened before the player is created and marked as new, and closed before `dir`
    // goes out of scope, so its file's folder outlasts it.
    engine::PrefsStore::Open(dir.File("prefs.db"));
    engine::GameObject::Create("services").AddComponent<Player>();
    Player::SetIsNew(true);
    Navigator::SetActiveSteps({S::HOME, S::EULA});
    auto& button = MakeButton(Add<AgreeToTermsButton>());
    host.Step();
    button.Press();
    EXPECT_FALSE(Player::GetIsNewPlayer());
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::IN_GAME}));
    engine::PrefsStore::Close();
}

}  // namespace
}  // namespace quillrun
