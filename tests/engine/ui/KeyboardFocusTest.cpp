/*
 * Feeds key presses into Input, steps a frame and reads back which object holds the focus or which
 * buttons were clicked. SetUp builds one canvas and connects a recorder to its buttons, the
 * covered one included, so a press that lands wrongly shows up by name. A key acts in the frame
 * stepped after it, which is why Press does both.
 */
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/KeyboardFocus.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

// Top to bottom: A and B side by side, then a toggle, then C; a disabled button, a hidden
// one and one under a cover are never reached.
class KeyboardFocusTest : public UiFixture {
protected:
    void SetUp() override {
        const std::string button = R"({"type": "Image"}, {"type": "Button"})";
        // Box measures y upwards from the bottom, so 1500 is the top row. Cover spans x 50 to 450
        // and y 250 to 450, which encloses Covered (100 to 300, 300 to 400), and comes after it in
        // the child list.
        ASSERT_TRUE(Load(CanvasScene(
            Box("A", 100, 1500, 200, 100, button) + "," + Box("B", 500, 1500, 200, 100, button) + "," +
            Box("Switch", 100, 1100, 200, 100, R"({"type": "Image"}, {"type": "Toggle"})") + "," +
            Box("C", 100, 700, 200, 100, button) + "," +
            Box("Off", 500, 700, 200, 100,
                R"({"type": "Image"}, {"type": "Button", "Interactable": false})") +
            "," +
            R"({"name": "Hidden", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]})" +
            "," + Box("Covered", 100, 300, 200, 100, button) + "," +
            Box("Cover", 50, 250, 400, 200, R"({"type": "Image"})"))));
        for (const char* name : {"A", "B", "C", "Covered"})
            clicks_[name] =
                Find(std::string("Canvas/") + name).GetComponent<Button>()->onClick.Connect([this, name] {
                    // The lambda keeps a bare pointer, which stays valid because the names are
                    // string literals.
                    pressed_.push_back(name);
                });
    }
    void Press(Input::Key key) {
        Input::KeyPressed(key);
        Step();
    }
    std::string Focused() {
        Selectable* s = UiSystem::Current().Focus().Focused();
        return s ? s->gameObject().Name() : "";
    }

    std::map<std::string, ScopedConnection> clicks_;
    std::vector<std::string> pressed_;
};

TEST_F(KeyboardFocusTest, TabAndArrowsWalkWhatATapCouldReachInReadingOrder) {
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Press(Input::Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "Switch", "C", "A"}));
    // Going back from A, the first in order, wraps round to C, the last.
    Press(Input::Key::BackTab);
    EXPECT_EQ(Focused(), "C");
    Press(Input::Key::Up);
    EXPECT_EQ(Focused(), "Switch");
    // Arrows step through the same order as Tab: Right from Switch gives C, although C lies below
    // it.
    Press(Input::Key::Right);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(KeyboardFocusTest, EnterOrSpacePressesTheFocusedOneAndItsRingShows) {
    Press(Input::Key::Return);  // nothing focused: nothing pressed
    EXPECT_TRUE(pressed_.empty());
    Press(Input::Key::Tab);
    Press(Input::Key::Tab);
    // The ring is looked up one frame after the focus moved.
    Step();
    EXPECT_NE(Find("Canvas/B").FindChild(KeyboardFocus::kRingName), nullptr);
    Press(Input::Key::Return);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"B"}));
    Press(Input::Key::Tab);
    auto* toggle = Find("Canvas/Switch").GetComponent<Toggle>();
    const bool was = toggle->IsOn();
    Press(Input::Key::Space);
    EXPECT_NE(toggle->IsOn(), was);
    Step();
    EXPECT_EQ(Find("Canvas/B").FindChild(KeyboardFocus::kRingName), nullptr) << "the ring moved on";
}

TEST_F(KeyboardFocusTest, AKeyAComponentTookIsNotSeenAndAFocusThatGoesIsLetGo) {
    Press(Input::Key::Tab);
    ASSERT_EQ(Focused(), "A");
    // Press would step the frame at once; here the key has to be consumed between its arrival and
    // that frame.
    Input::KeyPressed(Input::Key::Tab);
    EXPECT_TRUE(Input::Consume(Input::Key::Tab));
    Step();
    EXPECT_EQ(Focused(), "A");
    Find("Canvas/A").SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "");
    // A is inactive now, so B is the first one within reach.
    Press(Input::Key::Tab);
    EXPECT_EQ(Focused(), "B");
}

}  // namespace
}  // namespace engine
