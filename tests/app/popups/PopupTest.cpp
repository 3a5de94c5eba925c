/*
 * Checks three ways of putting something in front of the player. Popup moves its panel by the
 * panel's own height and hands back a task; PopupController fills one shared message panel, wires
 * its buttons and hides it again; AlertService only adds a navigation state. The controller tests
 * build the panel by hand and assign its parts to the controller's fields. Repeated use is the
 * main concern: opening twice must not move twice, and showing twice must not leave old button
 * handlers behind.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "app/popups/AlertService.hpp"
#include "app/popups/Popup.hpp"
#include "app/popups/PopupController.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/Translator.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using engine::GameObject;

TEST(PopupTest, OpensOnceMovesBackAndOpensAgain) {
    engine::HeadlessHost host;
    auto& panel = GameObject::Create("Panel");
    panel.transform().size = {600, 400};
    auto& popup = panel.AddComponent<Popup>();
    EXPECT_EQ(popup.rectTransform, &panel.transform());
    // Starts the move; the task completes only as the host runs frames. The second call finds the
    // popup moving, adds no movement and returns a finished task.
    auto first = popup.Open();
    auto second = popup.Open();
    EXPECT_TRUE(second.IsCompleted()) << "ignored while moving";
    host.RunFor(400ms);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(popup.IsOpen);
    EXPECT_FLOAT_EQ(panel.transform().localPosition.y, 400) << "moved once, by its height";
    // An open popup has nothing to do either, so the task is complete without a frame having run.
    EXPECT_TRUE(popup.Open().IsCompleted());
    auto closing = popup.Close();
    host.RunFor(400ms);
    EXPECT_TRUE(closing.IsCompleted());
    EXPECT_FALSE(popup.IsOpen);
    EXPECT_FLOAT_EQ(panel.transform().localPosition.y, 0);
    (void)popup.Open();
    // The third opening checks that closing restored the start: had the position drifted or a flag
    // stayed set, this call would be ignored.
    host.RunFor(400ms);
    EXPECT_TRUE(popup.IsOpen);
    EXPECT_FALSE(popup.IsAnimating);
}

// The message popup: a panel with a text and two buttons, each with a caption; the first
// caption also translated.
class PopupControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = GameObject::Create("Popups");
        // The controller sits on the parent of the panel, so hiding the panel does not deactivate
        // the controller itself.
        controller = &root.AddComponent<PopupController>();
        panel = &GameObject::Create("Message", &root);
        panel->transform().size = {900, 700};
        panel->transform().localPosition = {540, 960};
        text = &GameObject::Create("Text", panel).AddComponent<engine::Label>();
        for (int i = 0; i < 2; ++i) {
            auto& object = GameObject::Create(i == 0 ? "First" : "Second", panel);
            object.transform().size = {300, 120};
            // Relative to the panel at (540, 960), which puts the first button's centre at (340,
            // 710), the point touched in the test further down.
            object.transform().localPosition = {i == 0 ? -200.0f : 200.0f, -250};
            buttons[i] = &object.AddComponent<engine::Button>();
            auto& caption = GameObject::Create("Caption", &object);
            captions[i] = &caption.AddComponent<engine::Label>();
            if (i == 0)
                caption.AddComponent<Translator>().Path = "common.ok";
            controller->_buttons.emplace_back(buttons[i]);
        }
        controller->_text = engine::Ref<engine::Label>(text);
        controller->_obj = engine::Ref<GameObject>(panel);
        panel->SetActive(false);
        // Gives the components a frame to start before a test uses them.
        host.Step();
    }
    // Pointer state is static, and a test may end with a touch still down.
    void TearDown() override { engine::Input::Reset(); }

    engine::HeadlessHost host;
    PopupController* controller = nullptr;
    GameObject* panel = nullptr;
    engine::Label* text = nullptr;
    engine::Button* buttons[2] = {};
    engine::Label* captions[2] = {};
};

TEST_F(PopupControllerTest, ShowingTwiceReplacesTheMessageAndKeepsOneHandler) {
    EXPECT_EQ(PopupController::Instance(), controller);
    controller->Show("first");
    controller->Show("second");
    EXPECT_EQ(text->Text(), "second");
    EXPECT_TRUE(panel->ActiveSelf());
    // Show has to remove the handlers of the previous message before adding its own; otherwise
    // this would be 2 and would grow with each message.
    EXPECT_EQ(buttons[0]->onClick.ListenerCount(), 1u);
    EXPECT_FALSE(buttons[1]->gameObject().ActiveSelf());
    EXPECT_NE(captions[0]->Text(), "") << "the translated caption shows";
    buttons[0]->Press();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PopupControllerTest, TwoButtonsHideThenRunTheirOwnAction) {
    int retried = 0, cancelled = 0;
    controller->Show(
        "Could not send", "Retry", [&] { ++retried; }, "Cancel", [&] { ++cancelled; });
    EXPECT_EQ(captions[0]->Text(), "Retry");
    EXPECT_EQ(captions[1]->Text(), "Cancel");
    EXPECT_TRUE(buttons[1]->gameObject().ActiveSelf());
    // Gives the Translator frames in which it could write its own text over the given caption.
    host.RunFrames(2);
    EXPECT_EQ(captions[0]->Text(), "Retry") << "the translation does not come back over a given caption";
    buttons[1]->Press();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(retried, 0);
    EXPECT_FALSE(panel->ActiveSelf());
    // Reuses a panel that last had two buttons, so the second must be hidden again and the
    // handlers of the earlier message dropped. Hiding comes before the action because an action
    // that shows a new message would otherwise have it closed at once.
    controller->Show("Again", "Retry", [&] { ++retried; });
    EXPECT_FALSE(buttons[1]->gameObject().ActiveSelf());
    EXPECT_EQ(buttons[0]->onClick.ListenerCount(), 2u) << "hide, then the action";
    buttons[0]->Press();
    EXPECT_EQ(retried, 1);
}

TEST_F(PopupControllerTest, ATouchAwayFromItsButtonsHidesIt) {
    controller->Show("hello");
    host.Step();
    // The first button covers x 190 to 490 and y 650 to 770. If the press already hid the panel,
    // the button would be gone before the release could complete a click.
    engine::Input::PointerDown(1, {340, 710});  // on the first button
    host.Step();
    EXPECT_TRUE(panel->ActiveSelf()) << "left to the button's click";
    engine::Input::PointerUp(1, {340, 710});
    host.Step();
    // Above the panel, whose top edge is at 1310, and so away from both buttons.
    engine::Input::PointerDown(1, {100, 1800});
    host.Step();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PopupControllerTest, ASecondControllerRemovesItself) {
    auto& other = GameObject::Create("More").AddComponent<PopupController>();
    host.Step();
    EXPECT_EQ(PopupController::Instance(), controller);
    // By now the second controller has been destroyed with its object, so only its address is
    // compared and nothing is read through it.
    EXPECT_NE(&other, controller);
    EXPECT_EQ(engine::World::Current().FindPath("More"), nullptr);
}

TEST(AlertServiceTest, NoVideoAddsTheAlertToTheShownStates) {
    Navigator::Reset();
    Navigator::SetActiveSteps({GameState::WIN});
    AlertService::WarnNoVideo();
    // WIN stays in front: the alert joins the shown states and does not replace them.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{GameState::WIN, GameState::WARN_ALERT}));
    Navigator::Reset();
}

}  // namespace
}  // namespace quillrun
