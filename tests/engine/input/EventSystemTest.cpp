/*
 * Drives the pointer through small canvas scenes and checks which object hears each press, click
 * and drag. Buttons count their clicks, while Recorder components append what they receive to one
 * shared list, so order across objects can be compared. Presses go to the topmost element that
 * takes the pointer, and a drag may pass to a parent when the pressed element does not want it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

// Writes down every pointer notification its object gets.
class Recorder : public Component {
public:
    // Shared by all recorders and kept between tests, which is why the fixture clears it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    bool takesDrag = true;
    void Fields(FieldVisitor& v) override { v.Field("TakesDrag", takesDrag); }
    bool OnPointerDown(const PointerEvent& e) override { return Note("down", e); }
    bool OnPointerUp(const PointerEvent& e) override { return Note("up", e); }
    bool OnPointerClick(const PointerEvent& e) override { return Note("click", e); }
    // When takesDrag is false, the drag is refused and nothing is noted.
    bool OnBeginDrag(const PointerEvent& e) override { return takesDrag && Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }

private:
    bool Note(const char* what, const PointerEvent& e) {
        // Positions are cut to whole numbers, giving entries such as "Card down 150,150".
        Log().push_back(gameObject().Name() + " " + what + " " +
                        std::to_string(static_cast<int>(e.position.x)) + "," +
                        std::to_string(static_cast<int>(e.position.y)));
        return true;
    }
};

class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() {
        Recorder::Log().clear();
        // Registered before any scene loads, so that "Recorder" in the scene text can be turned
        // into a component.
        host_.GetEngine().GetRegistry().Register<Recorder>("Recorder");
    }
};

TEST_F(EventSystemTest, ClickReachesTheTopmostElementOnly) {
    ASSERT_TRUE(
        Load(CanvasScene(Box("Under", 100, 100, 400, 400, R"({"type": "Image"}, {"type": "Button"})") + "," +
                         Box("Over", 300, 300, 400, 400, R"({"type": "Image"}, {"type": "Button"})") + "," +
                         // A label does not take the pointer: clicks fall through it.
                         Box("Caption", 300, 300, 400, 400, R"({"type": "Label", "Text": "x"})"))));
    int under = 0;
    int over = 0;
    auto a = Find("Canvas/Under").GetComponent<Button>()->onClick.Connect([&] { ++under; });
    auto b = Find("Canvas/Over").GetComponent<Button>()->onClick.Connect([&] { ++over; });
    Click({400, 400});  // both overlap here
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Click({150, 150});
    EXPECT_EQ(under, 1);
    Click({900, 1500});  // nothing there
    EXPECT_EQ(over + under, 2);
    // Pressed on one button and released on the other: no click at all.
    GetScreen().PointerDown({150, 150});
    Step();
    GetScreen().PointerUp({650, 650});
    Step();
    EXPECT_EQ(over + under, 2);
}

TEST_F(EventSystemTest, DragGoesToThePressedElementInOrderWithCanvasPositions) {
    ASSERT_TRUE(
        Load(CanvasScene(Box("Card", 100, 100, 200, 200, R"({"type": "Image"}, {"type": "Recorder"})") + "," +
                         Box("Other", 600, 100, 200, 200, R"({"type": "Image"}, {"type": "Recorder"})"))));
    // Three steps of 200 land on 350, 550 and 750. The first one both begins the drag and counts
    // as a drag, the release comes before the end, and no click follows.
    Drag({150, 150}, {750, 150}, 3);  // ends over Other, which must hear nothing
    std::vector<std::string> expected = {"Card down 150,150", "Card begin 350,150", "Card drag 350,150",
                                         "Card drag 550,150", "Card drag 750,150",  "Card up 750,150",
                                         "Card end 750,150"};
    EXPECT_EQ(Recorder::Log(), expected);
}

TEST_F(EventSystemTest, SmallMovesStayAClickAndDragsElsewhereCancelIt) {
    ASSERT_TRUE(
        Load(CanvasScene(Box("List", 0, 0, 1080, 1000, R"({"type": "Image"}, {"type": "Recorder"})",
                             Box("Item", 100, 100, 300, 300, R"({"type": "Image"}, {"type": "Button"})")))));
    int clicks = 0;
    auto c = Find("Canvas/List/Item").GetComponent<Button>()->onClick.Connect([&] { ++clicks; });
    // A move of 5 and 4 is about 6.4 units in all.
    Drag({200, 200}, {205, 204}, 2);  // under the threshold
    EXPECT_EQ(clicks, 1);
    // The press went to the button, so the list behind it was not told even of a pointer down.
    EXPECT_TRUE(Recorder::Log().empty());
    // The button takes no drag: the list does, and the button's click is cancelled.
    Drag({200, 200}, {200, 600}, 4);
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(Recorder::Log().empty());
    // Four steps of 100 make 300 the first position; the list's record opens with the drag,
    // without a press.
    EXPECT_EQ(Recorder::Log().front(), "List begin 200,300");
    EXPECT_EQ(Recorder::Log().back(), "List end 200,600");
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(EventSystemTest, TouchCountFollowsFingers) {
    ASSERT_TRUE(Load(CanvasScene("")));
    GetScreen().PointerDown({10, 10}, 1);
    GetScreen().PointerDown({20, 20}, 2);
    // Presses count at once, before a frame has run; the release below is checked after a step.
    EXPECT_EQ(Input::TouchCount(), 2);
    GetScreen().PointerUp({10, 10}, 1);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    // Positions are kept by finger id, so lifting finger 1 leaves finger 2 where it was.
    EXPECT_EQ(Input::PointerPosition(2), (Vec2{20, 20}));
}

}  // namespace
}  // namespace engine
