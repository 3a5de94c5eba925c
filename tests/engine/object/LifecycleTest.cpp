/*
 * Follows components through create, enable, start, update, disable and destroy, and checks when
 * each step runs. Recorder appends its steps to a shared log, and the tests compare what gathered
 * there after direct calls and after host.Step(), which runs one frame. Activation and parent
 * changes take effect at once, while starts, updates and destruction wait for a frame. Other tests
 * cover handles, lookup, sibling order and a callback that throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"

namespace {

using engine::GameObject;
using engine::Ref;

// Shared by all recorders, so that one list shows the order of steps across different objects.
std::vector<std::string> gLog;

// Writes each lifecycle step it receives as "<object>.<step>".
class Recorder : public engine::Component {
public:
    // Lets a test act from inside a frame; it runs after the update has been noted, so its effects
    // are logged behind that step.
    std::function<void(Recorder&)> onUpdate;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* step) { gLog.push_back(gameObject().Name() + "." + step); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Runs after host is constructed, so the log starts empty whatever earlier tests left in it.
    void SetUp() override { gLog.clear(); }
    // Hands over the log and leaves it empty, so each expectation sees just the steps since the
    // previous call.
    std::vector<std::string> Take() { return std::exchange(gLog, {}); }
    engine::HeadlessHost host;
};

using Steps = std::vector<std::string>;

// AddComponent creates and enables immediately, but start waits for the first frame. Turning the
// object off and on repeats enable and disable, not create or start.
TEST_F(LifecycleTest, FullLifeInOrder) {
    auto& a = GameObject::Create("a");
    a.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Steps{"a.create", "a.enable"}));
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.start", "a.update"}));
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.update"}));
    a.SetActive(false);
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.disable"}));
    a.SetActive(true);
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.enable", "a.update"})) << "no second create or start";
    Ref<GameObject> handle(a);
    GameObject::Destroy(a);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.update", "a.disable", "a.destroy"}));
    EXPECT_FALSE(handle);
}

// Being active needs the whole chain of parents: c is active itself but gets no create step until
// p is switched on.
TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActive) {
    auto& parent = GameObject::Create("p", nullptr, false);
    auto& child = GameObject::Create("c", &parent);
    child.AddComponent<Recorder>();
    host.Step();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Steps{"c.create", "c.enable"}));
    // Logs c.disable right away; switching the parent off and on afterwards adds nothing, so that
    // is the single step left.
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(Take() == Steps{"c.disable"}) << "an inactive child stays inactive with its parent";
}

// A component that never got its create step gets no destroy step either, so the two stay paired.
TEST_F(LifecycleTest, DestroyBeforeActivationSkipsDestroyStep) {
    auto& a = GameObject::Create("a", nullptr, false);
    a.AddComponent<Recorder>();
    GameObject::Destroy(a);
    host.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedMidFrame) {
    auto& spawner = GameObject::Create("s");
    auto& victim = GameObject::Create("v");
    victim.AddComponent<Recorder>();
    Ref<GameObject> victimRef(victim);
    auto& recorder = spawner.AddComponent<Recorder>();
    int frame = 0;
    recorder.onUpdate = [&](Recorder&) {
        // Acts in the first frame only. Without this the second frame would spawn again and
        // dereference a handle to an object already gone.
        if (++frame != 1) return;
        GameObject::Create("n").AddComponent<Recorder>();
        GameObject::Destroy(*victimRef);
    };
    // Drops the create and enable steps of the set-up. In the frame that follows, starts come in
    // the order the recorders were added (v, s), but updates in the order the objects were created
    // (s, v).
    Take();
    host.Step();
    // The new object is created and enabled at once but starts and updates next frame;
    // the destroyed one still updates this frame and is gone at its end.
    EXPECT_EQ(Take(), (Steps{"v.start", "s.start", "s.update", "n.create", "n.enable", "v.update", "v.disable",
                             "v.destroy"}));
    EXPECT_FALSE(victimRef);
    host.Step();
    EXPECT_EQ(Take(), (Steps{"n.start", "s.update", "n.update"}));
}

// Switching the component off before its first frame postpones start; it comes in the first frame
// after it is enabled again.
TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
    auto& a = GameObject::Create("a");
    auto& r = a.AddComponent<Recorder>();
    r.SetEnabled(false);
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.create", "a.enable", "a.disable"}));
    r.SetEnabled(true);
    host.Step();
    EXPECT_EQ(Take(), (Steps{"a.enable", "a.start", "a.update"}));
}

TEST_F(LifecycleTest, HandleReadsNullAfterItsSlotIsReused) {
    auto& first = GameObject::Create("first");
    Ref<GameObject> old(first);
    // Read now because the reference is no longer usable once the next frame has destroyed the
    // object.
    auto slot = first.SlotIndex();
    GameObject::Destroy(first);
    host.Step();
    // Keep creating until the slot comes back.
    GameObject* reuser = nullptr;
    // Which creation gets the old slot is left open; the bound of 64 makes the test fail instead
    // of looping forever if none does.
    for (int i = 0; i < 64 && !reuser; ++i) {
        auto& o = GameObject::Create("o" + std::to_string(i));
        if (o.SlotIndex() == slot) reuser = &o;
    }
    ASSERT_NE(reuser, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(LifecycleTest, ComponentHandleDiesWithItsObject) {
    auto& a = GameObject::Create("a");
    Ref<Recorder> recorder(a.AddComponent<Recorder>());
    GameObject::Destroy(a);
    host.Step();
    EXPECT_FALSE(recorder);
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
    auto& canvas = GameObject::Create("Canvas");
    canvas.SetTag("Canvas");
    auto& panel = GameObject::Create("Panel", &canvas);
    auto& title = GameObject::Create("Title", &panel);
    title.AddComponent<Recorder>();
    // Paths given to FindChild begin below the object it is called on, whereas FindPath further
    // down includes the root's own name.
    EXPECT_EQ(canvas.FindChild("Panel/Title"), &title);
    EXPECT_EQ(canvas.FindChild("Title"), nullptr) << "a bare name is a direct child";
    EXPECT_EQ(GameObject::FindWithTag("Canvas"), &canvas);
    EXPECT_EQ(engine::World::Current().FindPath("Canvas/Panel"), &panel);
    EXPECT_NE(canvas.GetComponentInChildren<Recorder>(), nullptr);
    // Hides title through its parent, so the plain search finds nothing and the one passing true
    // still does.
    panel.SetActive(false);
    EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(title.Path(), "Canvas/Panel/Title");
}

TEST_F(LifecycleTest, ReparentingFollowsTheNewParentsActivity) {
    auto& off = GameObject::Create("off", nullptr, false);
    auto& a = GameObject::Create("a");
    a.AddComponent<Recorder>();
    Take();
    a.SetParent(&off);
    EXPECT_EQ(Take(), (Steps{"a.disable"}));
    a.SetParent(nullptr);
    EXPECT_EQ(Take(), (Steps{"a.enable"}));
    auto& b = GameObject::Create("b", &off);
    auto& c = GameObject::Create("c", &off);
    // Moves c in front of b, whose index shifts from 0 to 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(c.SiblingIndex(), 0);
    EXPECT_EQ(b.SiblingIndex(), 1);
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& a = GameObject::Create("a");
    a.AddComponent<Recorder>().onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto& b = GameObject::Create("b");
    b.AddComponent<Recorder>();
    host.Step();
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Recorder: Update failed: boom"));
    auto steps = Take();
    // Seeks b's update alone: it shows that a throw in one component does not keep the next from
    // running.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "b.update"), steps.end());
}

}  // namespace

namespace {

std::vector<std::string> Names(const GameObject& parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.Child(i).Name());
    return names;
}

// Children destroyed in one frame leave places that are closed up later: order, places
// and moves must read as if each had been taken out at once.
TEST_F(LifecycleTest, DestroyingManyChildrenKeepsTheOthersInOrderAndInPlace) {
    auto& list = GameObject::Create("list");
    for (int i = 0; i < 8; ++i) GameObject::Create(std::to_string(i), &list).AddComponent<Recorder>();
    host.Step();
    // Indexes refer to the original eight children, because Destroy leaves the list unchanged
    // until the frame ends.
    for (int i : {0, 2, 3, 7}) GameObject::Destroy(list.Child(static_cast<size_t>(i)));
    host.Step();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"1", "4", "5", "6"}));
    for (size_t i = 0; i < list.ChildCount(); ++i) EXPECT_EQ(list.Child(i).SiblingIndex(), static_cast<int>(i));
    // From 1 4 5 6, moving the last to the front gives 6 1 4 5, adding 8 gives 6 1 4 5 8, and
    // detaching index 1 leaves 6 4 5 8.
    list.Child(3).SetSiblingIndex(0);
    GameObject::Create("8", &list);
    list.Child(1).SetParent(nullptr);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"6", "4", "5", "8"}));
    for (size_t i = 0; i < list.ChildCount(); ++i) EXPECT_EQ(list.Child(i).SiblingIndex(), static_cast<int>(i));
    // The next frame logs no step for 8, which has no Recorder, and 1 comes last as a root behind
    // the list.
    Take();
    host.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"6.update", "4.update", "5.update", "1.update"}))
        << "updates follow the tree after it changed";
}

}  // namespace
