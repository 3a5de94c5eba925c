/*
 * Checks the components that open and close a screen when the navigation states change. MakeScreen
 * builds a screen with known geometry, a test changes the states through Navigator, and the host
 * runs frames so the animation can proceed. The variants share the rules for when to open and
 * differ in the closed position: below the canvas, above it, or in place. On first use a screen
 * leaves a placeholder at its layout position, and this is where it opens to from then on. With
 * the settings used here, 300 ms are enough for a change without a delay to finish.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "app/popups/OpenClose.hpp"
#include "app/popups/OpenCloseBottom.hpp"
#include "app/popups/OpenCloseTop.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using S = GameState;
using engine::Vec2;

// A 1080 x 1920 canvas with its bottom-left corner at the origin, and screens in its middle.
class OpenCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::Reset();
        canvas = &engine::GameObject::Create("Canvas");
        canvas->SetTag("Canvas");
        canvas->transform().size = {1080, 1920};
        // With the pivot in the corner, world positions equal canvas positions, so the expected
        // numbers can be read straight off the 1080 x 1920 area.
        canvas->transform().pivot = {0, 0};
    }
    void TearDown() override { Navigator::Reset(); }

    // The states are assigned after the component is added, so the animation must read them when a
    // change arrives. Passing false for withGroup leaves out the CanvasGroup, for the failure
    // test.
    template <typename T>
    T& MakeScreen(const char* name, StateSet active, StateSet hidding = {}, bool withGroup = true) {
        auto& object = engine::GameObject::Create(name, canvas, false);
        object.transform().size = {800, 600};
        object.transform().SetAnchoredPosition({0, 100});
        if (withGroup)
            object.AddComponent<engine::CanvasGroup>();
        auto& animation = object.AddComponent<T>();
        animation.ActiveStates = std::move(active);
        animation.HiddingStates = std::move(hidding);
        return animation;
    }
    // Valid only for screens made with a group, as the pointer is used unchecked.
    static float Alpha(const AOpenCloseAnimation& a) {
        return a.gameObject().GetComponent<engine::CanvasGroup>()->alpha;
    }
    static Vec2 Position(const AOpenCloseAnimation& a) { return a.transform().WorldPosition(); }

    // Canvas centre (540, 960) plus the anchored offset (0, 100) set in MakeScreen.
    const Vec2 kOpen{540, 1060};
    engine::HeadlessHost host;
    engine::GameObject* canvas = nullptr;
};

struct IsOpenCase {
    const char* name;
    StateSet states;
    bool open;
};

class IsOpenTest : public OpenCloseTest, public ::testing::WithParamInterface<IsOpenCase> {};

// Checks the rule twice, once by asking IsOpen about a set and once by navigating to that set and
// looking at the object. {IN_GAME, WIN} holds an active state and a hiding one, and the hiding one
// decides. A state in neither list, such as OOPS, changes nothing.
TEST_P(IsOpenTest, HiddingStatesWinOverActiveStates) {
    auto& board = MakeScreen<OpenClose>("Board", {S::IN_GAME}, {S::WIN});
    EXPECT_EQ(board.IsOpen(GetParam().states), GetParam().open);
    Navigator::ResetStates(GetParam().states);
    host.RunFor(300ms);
    EXPECT_EQ(board.gameObject().ActiveSelf(), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsOpenTest,
                         ::testing::Values(IsOpenCase{"WithAPopupOver", {S::IN_GAME, S::OOPS}, true},
                                           IsOpenCase{"HiddenByWin", {S::IN_GAME, S::WIN}, false},
                                           IsOpenCase{"NotItsState", {S::HOME}, false},
                                           IsOpenCase{"Nothing", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenCloseTest, FirstUseLeavesAPlaceholderAtTheLayoutPosition) {
    auto& screen = MakeScreen<OpenCloseBottom>("Shop", {S::STORE});
    // A sibling behind the screen, to show that the placeholder is inserted directly after the
    // screen and not at the end of the canvas.
    auto& other = engine::GameObject::Create("After", canvas);
    Navigator::AddStates({S::STORE});
    host.RunFor(300ms);
    ASSERT_NE(screen.OpenPosition(), nullptr);
    auto& placeholder = screen.OpenPosition()->gameObject();
    EXPECT_EQ(placeholder.Name(), "Shop-placeholder");
    EXPECT_EQ(placeholder.SiblingIndex(), screen.gameObject().SiblingIndex() + 1);
    EXPECT_LT(screen.gameObject().SiblingIndex(), other.SiblingIndex());
    EXPECT_EQ(placeholder.transform().WorldPosition(), kOpen);
    EXPECT_EQ(Position(screen), kOpen);
}

TEST_F(OpenCloseTest, BottomPlacementWithDefaultsOnlySlides) {
    auto& screen = MakeScreen<OpenCloseBottom>("Shop", {S::STORE});
    // The delay holds the screen in its closed pose, so that a single step is enough to observe it
    // before it moves.
    screen.OpenDelay = 0.1f;
    Navigator::AddStates({S::STORE});
    host.Step();
    // Closed: top edge on the canvas's bottom edge, centred.
    EXPECT_NEAR(Position(screen).x, 540, 1e-3);
    // Half of the 600 height below the canvas's bottom edge at 0.
    EXPECT_NEAR(Position(screen).y, -300, 1e-3);
    float lowest = Position(screen).y;
    host.RunFor(200ms);
    EXPECT_GT(Position(screen).y, lowest) << "on its way up";
    // Opacity and scale stay at 1 halfway through, so the default closed pose differs from the
    // open one in position alone.
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    EXPECT_FLOAT_EQ(screen.transform().localScale.x, 1);
    host.RunFor(300ms);
    EXPECT_EQ(Position(screen), kOpen);
}

TEST_F(OpenCloseTest, TopPlacementStartsAboveTheCanvas) {
    auto& screen = MakeScreen<OpenCloseTop>("Banner", {S::HOME});
    screen.OpenDelay = 0.1f;
    Navigator::AddStates({S::HOME});
    host.Step();
    // The centre is at 2220, which puts the lower edge at 1920, just out of view.
    EXPECT_NEAR(Position(screen).y, 1920 + 300, 1e-3) << "bottom edge on the canvas's top edge";
    host.RunFor(400ms);
    EXPECT_EQ(Position(screen), kOpen);
}

TEST_F(OpenCloseTest, InPlacePlacementWithDefaultsNeitherMovesNorFades) {
    auto& screen = MakeScreen<OpenClose>("Home", {S::HOME});
    Navigator::AddStates({S::HOME});
    // Looks at every frame, because one frame in a closed pose would show as a flicker and be
    // missed by a check at the end.
    for (int frame = 0; frame < 20; ++frame) {
        host.Step();
        EXPECT_EQ(Position(screen), kOpen);
        EXPECT_FLOAT_EQ(Alpha(screen), 1);
    }
}

TEST_F(OpenCloseTest, AnUnchangedNotificationRestartsNothing) {
    auto& screen = MakeScreen<OpenCloseBottom>("Shop", {S::STORE});
    Navigator::AddStates({S::STORE});
    host.RunFor(300ms);
    ASSERT_FALSE(screen.IsAnimating());
    // Navigator announces this although the set stays the same, so the screen must compare the
    // wanted state with its own before it starts an animation.
    Navigator::AddStates({S::STORE});
    host.Step();
    EXPECT_FALSE(screen.IsAnimating());
    EXPECT_TRUE(screen.Opened);
    EXPECT_EQ(Position(screen), kOpen);
}

TEST_F(OpenCloseTest, ClosingHalfwayThroughOpeningTurnsBackAndEndsInactive) {
    auto& screen = MakeScreen<OpenCloseTop>("Popup", {S::OOPS});
    // Gives the closed pose its own opacity and scale, so progress can be read from them as well
    // as from the position.
    screen.ClosedOpacity = 0;
    screen.ClosedScale = 0.5f;
    Navigator::AddStates({S::OOPS});
    host.RunFor(100ms);
    float alpha = Alpha(screen);
    float scale = screen.transform().localScale.x;
    // Makes sure the animation really is under way; at either end the comparisons below would
    // prove little.
    ASSERT_GT(alpha, 0.05f);
    ASSERT_LT(alpha, 0.95f);
    Navigator::RemoveStates({S::OOPS});
    host.Step();
    // A close that first jumped to the open pose would exceed the earlier alpha, and one that
    // jumped to the closed pose would give 0. The scale gets a small allowance for rounding.
    EXPECT_LE(Alpha(screen), alpha) << "the close starts from the half-opened pose";
    EXPECT_GT(Alpha(screen), 0.0f);
    EXPECT_LE(screen.transform().localScale.x, scale + 1e-4f);
    host.RunFor(300ms);
    EXPECT_FALSE(screen.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(screen), 0);
    EXPECT_FLOAT_EQ(screen.transform().localScale.x, 0.5f);
    EXPECT_FALSE(screen.Opened);
}

TEST_F(OpenCloseTest, ACloseDuringTheFirstUseSetUpWins) {
    auto& screen = MakeScreen<OpenClose>("Home", {S::HOME});
    Navigator::AddStates({S::HOME});
    // Both changes come before a frame has run. Set-up begun by the first must not open the screen
    // once the second has asked for it to be closed.
    Navigator::ResetStates({S::SETTINGS});
    host.RunFor(300ms);
    EXPECT_FALSE(screen.gameObject().ActiveSelf());
    EXPECT_FALSE(screen.Opened);
}

TEST_F(OpenCloseTest, OpensAgainAfterClosing) {
    auto& screen = MakeScreen<OpenCloseBottom>("Shop", {S::STORE});
    Navigator::AddStates({S::STORE});
    host.RunFor(300ms);
    Navigator::RemoveStates({S::STORE});
    host.RunFor(300ms);
    ASSERT_FALSE(screen.gameObject().ActiveSelf());
    Navigator::AddStates({S::STORE});
    host.RunFor(300ms);
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    // The second opening has to aim at the layout position again, not at the place below the
    // canvas where the close left the screen.
    EXPECT_EQ(Position(screen), kOpen);
}

TEST_F(OpenCloseTest, AScreenWithoutCanvasGroupFailsAloneAndIsLogged) {
    // Made before the working screen, and both react to the same change, so an error that escaped
    // from this one could keep the other from opening.
    auto& broken = MakeScreen<OpenClose>("Broken", {S::HOME}, {}, false);
    auto& fine = MakeScreen<OpenCloseBottom>("Fine", {S::HOME});
    Navigator::AddStates({S::HOME});
    host.RunFor(300ms);
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Broken has no canvas group"));
    EXPECT_FALSE(broken.Opened);
    EXPECT_EQ(Position(fine), kOpen);
}

TEST_F(OpenCloseTest, AnOpenScreenFollowsItsLayoutPosition) {
    auto& screen = MakeScreen<OpenClose>("Home", {S::HOME});
    Navigator::AddStates({S::HOME});
    host.RunFor(300ms);
    // Moves the placeholder, not the screen. An offset of -200 from the centre height 960 gives
    // 760, and the open screen takes it over in the next step.
    screen.OpenPosition()->SetAnchoredPosition({0, -200});
    host.Step();
    EXPECT_EQ(Position(screen), (Vec2{540, 760}));
}

}  // namespace
}  // namespace quillrun
