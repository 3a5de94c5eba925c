/*
 * Drags boxes over one another with a simulated pointer and checks which trigger notifications
 * arrive and how many overlaps the system holds. The scene text names a component that follows the
 * pointer and writes each enter and leave into one log shared by all its instances. That log
 * outlives a test, so it is cleared before each test and wherever a count starts anew. Overlaps
 * are worked out as frames are stepped, so a change to the tree is followed by a step before it is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerEvent.hpp"
#include "engine/trigger/TriggerArea.hpp"
#include "engine/trigger/TriggerSystem.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

// Follows the pointer while dragged and writes down its trigger notifications.
class DraggedArea : public Component {
public:
    // Static because the scene loader makes the components; the tests can read one list without
    // finding each instance, and the order across objects is kept.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    bool OnBeginDrag(const PointerEvent&) override { return true; }
    // Puts the box's own position at the pointer, whatever point it was grabbed by. The boxes are
    // placed by their lower left corner, so a pointer at x 440 makes the card span 440 to 540.
    void OnDrag(const PointerEvent& e) override { transform().SetWorldPosition(e.position); }
    void OnTriggerEnter(Ref<GameObject> other) override { Note("enter", other); }
    void OnTriggerExit(Ref<GameObject> other) override { Note("leave", other); }

private:
    void Note(const char* what, Ref<GameObject> other) {
        // An empty reference is written as "?", so a notification about a vanished object does not
        // dereference null.
        Log().push_back(gameObject().Name() + " " + what + " " + (other ? other->Name() : "?"));
    }
};

class TriggerSystemTest : public UiFixture {
protected:
    TriggerSystemTest() {
        DraggedArea::Log().clear();
        // The type has to be registered before a scene that names it is loaded.
        host_.GetEngine().GetRegistry().Register<DraggedArea>("DraggedArea");
    }
    // The row spans x 500 to 700 and the bin 550 to 750, so these two overlap from the start. Only
    // the card has a body, so only pairs with the card are reported.
    bool LoadBoard() {
        return Load(CanvasScene(
            Box("Card", 100, 100, 100, 100,
                R"({"type": "Image"}, {"type": "DraggedArea"}, {"type": "TriggerArea"}, {"type": "PhysicsBody"})") +
            "," + Box("Row", 500, 100, 200, 100, R"({"type": "DraggedArea"}, {"type": "TriggerArea"})") +
            "," +
            // Areas without a body never meet each other.
            Box("Bin", 550, 100, 200, 100, R"({"type": "DraggedArea"}, {"type": "TriggerArea"})")));
    }
};

TEST_F(TriggerSystemTest, EnterThenLeaveOnBothSides) {
    ASSERT_TRUE(LoadBoard());
    Drag({150, 150}, {600, 150}, 4);
    // Each meeting gives two lines, one from either side, and the card ends up over both areas.
    std::vector<std::string> entered = {"Card enter Row", "Row enter Card", "Card enter Bin",
                                        "Bin enter Card"};
    EXPECT_EQ(DraggedArea::Log(), entered);
    DraggedArea::Log().clear();
    Drag({600, 150}, {150, 900}, 2);
    std::vector<std::string> left = {"Card leave Row", "Row leave Card", "Card leave Bin", "Bin leave Card"};
    EXPECT_EQ(DraggedArea::Log(), left);
}

TEST_F(TriggerSystemTest, RemovedAreaOrBodyEndsNotifications) {
    struct Case {
        const char* name;
        bool removeBody;
    };
    for (const Case c : {Case{"area", false}, Case{"body", true}}) {
        SCOPED_TRACE(c.name);
        DraggedArea::Log().clear();
        // The board is loaded again for each case, since the previous one took a part off the
        // card.
        ASSERT_TRUE(LoadBoard());
        Drag({150, 150}, {440, 150}, 3);
        // The card reaches x 540, past the row's edge at 500 but short of the bin's at 550. One
        // meeting makes two lines.
        ASSERT_EQ(DraggedArea::Log().size(), 2u);  // over the row only
        GameObject& card = Find("Canvas/Card");
        if (c.removeBody) {
            GameObject::Destroy(*card.GetComponent<PhysicsBody>());
        } else {
            GameObject::Destroy(*card.GetComponent<TriggerArea>());
        }
        // Gives the engine a frame to take the removal in before dragging again.
        Step();
        Drag({450, 150}, {150, 900}, 2);
        Drag({150, 900}, {600, 150}, 2);
        // Still the two lines from before: the removal itself brings no leave, and passing over
        // the areas again brings no enter.
        EXPECT_EQ(DraggedArea::Log().size(), 2u) << ::testing::PrintToString(DraggedArea::Log());
        EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 0u);
    }
}

// The areas are listed again only when the tree changes: one that comes, wakes or goes
// after many quiet frames is still seen on the next frame.
TEST_F(TriggerSystemTest, AreasThatComeOrGoAfterQuietFramesAreSeen) {
    ASSERT_TRUE(LoadBoard());
    for (int i = 0; i < 20; ++i)
        Step();
    GameObject& card = Find("Canvas/Card");
    GameObject& late = GameObject::Create("Late", card.Parent());
    // Copying the whole layout puts the new box exactly over the card, so they have to meet. The
    // card brings the body the pair needs.
    late.transform().anchorMin = card.transform().anchorMin;
    late.transform().anchorMax = card.transform().anchorMax;
    late.transform().pivot = card.transform().pivot;
    late.transform().localPosition = card.transform().localPosition;
    late.transform().size = card.transform().size;
    late.AddComponent<DraggedArea>();
    auto& area = late.AddComponent<TriggerArea>();
    Step();
    EXPECT_EQ(DraggedArea::Log(), (std::vector<std::string>{"Card enter Late", "Late enter Card"}));
    // A pair counts once here, though it wrote two lines in the log.
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 1u);

    for (int i = 0; i < 20; ++i)
        Step();
    area.SetEnabled(false);
    Step();
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 0u) << "a disabled area meets nothing";
    area.SetEnabled(true);
    Step();
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 1u) << "and meets again once enabled";

    for (int i = 0; i < 20; ++i)
        Step();
    GameObject::Destroy(late);
    Step();
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 0u);
    // More frames after the removal, in case a later listing brings the area back.
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 0u) << "a destroyed area is not listed again";
}

TEST_F(TriggerSystemTest, TurnedAreasOverlapByTheirCorners) {
    ASSERT_TRUE(Load(CanvasScene(
        Box("A", 100, 100, 100, 100, R"({"type": "TriggerArea"}, {"type": "PhysicsBody"})") + "," +
        Box("B", 210, 100, 100, 100, R"({"type": "TriggerArea", "Size": [100, 100], "Offset": [50, 50]})"))));
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 0u);
    Transform& a = Find("Canvas/A").transform();
    // Turning about the centre is what makes them touch. Turned about the lower left corner at
    // (100, 100), the box would reach only x 170.7.
    a.SetPivotKeepingRect({0.5f, 0.5f});
    EXPECT_EQ(a.WorldPosition(), (Vec2{150, 150}));
    // Half the diagonal is 50 * 1.414 = 70.7, so the corner reaches 150 + 70.7 = 220.7, past B's
    // left edge at 210. Unturned, the boxes are 10 apart.
    a.localRotation = 45;  // the corner now reaches x 220
    Step();
    EXPECT_EQ(GetScreen().Ui().Triggers().OverlapCount(), 1u);
}

}  // namespace
}  // namespace engine
