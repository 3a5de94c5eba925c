/*
 * Loads scenes from text and from files through the scene manager, and checks the objects, fields
 * and references that result. Two small components stand in for game code: one has a field of each
 * kind, the other refers to a component. The fixture registers both with the engine of its
 * headless host and points the resource roots at a temporary folder, and loading then needs frames
 * to be run until its task completes. Broken scenes must yield one error line and leave the world
 * empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::GameObject;
using engine::Ref;

class Spinner : public engine::Component {
public:
    float speed = 0;
    int turns = 0;
    std::string label;
    engine::Color tint;
    engine::Vec2 offset;
    std::vector<int> steps;
    Ref<GameObject> target;
    // The names given here are the keys a scene may use. A key that is not visited, such as
    // "sped", makes the load fail.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed)
            .Field("turns", turns)
            .Field("label", label)
            .Field("tint", tint)
            .Field("offset", offset)
            .Field("steps", steps)
            .Field("target", target);
    }
};

// Its reference is to a component, but the scene text names only the object that carries it.
class Follower : public engine::Component {
public:
    Ref<Spinner> spinner;
    void Fields(engine::FieldVisitor& v) override { v.Field("spinner", spinner); }
};

class SceneTest : public ::testing::Test {
protected:
    // Both types must be registered before a load, since the scene text names components by these
    // strings. The host member already exists here, so Current() has an engine to refer to.
    void SetUp() override {
        auto& registry = engine::ComponentRegistry::Current();
        registry.Register<Spinner>("Spinner");
        registry.Register<Follower>("Follower");
        engine::Resources::SetRoots({dir.Path().string()});
    }
    // Runs before the temporary folder is destroyed, so the resource roots do not go on naming it
    // in later tests.
    void TearDown() override { engine::Resources::Reset(); }

    // Loading is asynchronous: the task makes progress only while the host runs frames. The limit
    // of 600 frames turns a load that never ends into a failed check instead of a hang.
    bool Load(const std::string& name, const std::string& text) {
        auto task = engine::SceneManager::Current().LoadSceneFromText(name, text);
        EXPECT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 600));
        return task.Result();
    }

    // Declared before the folder, so it is built first and destroyed last.
    engine::HeadlessHost host;
    testsupport::TempDir dir;
};

// The references run both ways: Canvas points to its child Panel, which comes later in the text,
// and Panel points back to Canvas. They can be resolved only once both objects exist.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "tag": "Canvas", "transform": {"position": [10, 20], "rotation": 45, "size": [1080, 1920]},
   "components": [{"type": "Spinner", "speed": 90.5, "turns": 3, "label": "hi", "tint": "#FF8000",
                   "offset": [1, 2], "steps": [1, 2, 3], "target": {"ref": "Canvas/Panel"}}],
   "children": [
     {"name": "Panel", "active": false,
      "components": [{"type": "Follower", "spinner": {"ref": "Canvas"}}]}
   ]}
]})";

TEST_F(SceneTest, BuildsObjectsFieldsAndReferences) {
    ASSERT_TRUE(Load("Main", kScene));
    auto* canvas = GameObject::FindWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->transform().localPosition, (engine::Vec2{10, 20}));
    EXPECT_FLOAT_EQ(canvas->transform().localRotation, 45);
    auto* spinner = canvas->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 90.5f);
    EXPECT_EQ(spinner->turns, 3);
    EXPECT_EQ(spinner->label, "hi");
    // #FF8000 is 255, 128, 0 in bytes.
    EXPECT_EQ(spinner->tint, engine::Color::Rgba8(255, 128, 0));
    EXPECT_EQ(spinner->steps, (std::vector<int>{1, 2, 3}));
    auto* panel = canvas->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    // Panel is inactive, so this also shows that references reach inactive objects.
    EXPECT_EQ(spinner->target.Get(), panel);
    auto* follower = panel->GetComponent<Follower>();
    ASSERT_NE(follower, nullptr);
    // The text says only "Canvas"; the field's type picks the Spinner on that object.
    EXPECT_EQ(follower->spinner.Get(), spinner);
    EXPECT_EQ(engine::SceneManager::Current().ActiveSceneName(), "Main");
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Debug, "Scene: Main loaded"));
}

struct BadScene {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;  // each must appear in the error line
};

// Takes WithParamInterface rather than TestWithParam because SceneTest already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, GivesAnErrorNamingWhereAndLeavesNothingBuilt) {
    EXPECT_FALSE(Load("Broken", GetParam().text));
    auto errors = engine::Log::Lines(engine::Log::Level::Error);
    // Fatal, because the loop below reads errors[0]. It also rules out one fault being reported
    // several times.
    ASSERT_EQ(errors.size(), 1u);
    for (const auto& mention : GetParam().mentions) EXPECT_NE(errors[0].find(mention), std::string::npos) << errors[0];
    // A fault in one nested object or field must undo the whole scene, not just the part it is in.
    EXPECT_TRUE(engine::World::Current().Roots().empty());
}

// The expected words give the place as well as the fault: "scenes/" plus the name passed to Load,
// the object path, the component type or the field. In NumberTooBig the value 99999999999 does not
// fit an int. In ReferenceOfWrongType object A exists but carries only a Follower, so the lookup
// of a Spinner on it fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"NotJson", R"({"objects": [)", {"scenes/Broken", "not valid JSON"}},
        BadScene{"NoObjects", R"({"things": []})", {"scenes/Broken"}},
        BadScene{"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B",
                  "components": [{"type": "Nope"}]}]}]})",
                 {"scenes/Broken", "A/B", "unknown component type Nope"}},
        BadScene{"WrongFieldType", R"({"objects": [{"name": "A", "components": [{"type": "Spinner",
                  "speed": "fast"}]}]})",
                 {"A", "Spinner", "field speed", "expected a number"}},
        BadScene{"NumberTooBig", R"({"objects": [{"name": "A", "components": [{"type": "Spinner",
                  "turns": 99999999999}]}]})",
                 {"field turns", "out of range"}},
        BadScene{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Spinner",
                  "sped": 1}]}]})",
                 {"A", "unknown field sped"}},
        BadScene{"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Spinner",
                  "target": {"ref": "A/Missing"}}]}]})",
                 {"A", "field target", "no object at A/Missing"}},
        BadScene{"ReferenceOfWrongType", R"({"objects": [{"name": "A", "components": [{"type": "Follower",
                  "spinner": {"ref": "A"}}]}]})",
                 {"field spinner", "no component"}},
        BadScene{"BadColour", R"({"objects": [{"name": "A", "components": [{"type": "Spinner",
                  "tint": "#GG0000"}]}]})",
                 {"field tint"}},
        BadScene{"NamelessObject", R"({"objects": [{"components": []}]})", {"needs a name"}},
        BadScene{"MissingTemplate", R"({"objects": [{"template": "Nowhere"}]})", {"no template Nowhere"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, SceneChangeKeepsOnlySurvivors) {
    ASSERT_TRUE(Load("One", R"({"objects": [{"name": "Keep", "persistent": true}, {"name": "Drop"}]})"));
    // Held as Ref because it tests false once its object is gone, whereas a plain pointer would be
    // left dangling by the second load.
    Ref<GameObject> keep(engine::World::Current().FindRoot("Keep"));
    Ref<GameObject> drop(engine::World::Current().FindRoot("Drop"));
    ASSERT_TRUE(keep && drop);
    // The load replaces the current scene. Keep is marked persistent and stays, Drop is not and
    // goes.
    ASSERT_TRUE(Load("Two", R"({"objects": [{"name": "New"}]})"));
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_NE(engine::World::Current().FindRoot("New"), nullptr);
}

TEST_F(SceneTest, LoadsByNameFromResourcesAndExpandsTemplates) {
    testsupport::WriteFile(dir.Path() / "templates/Card.json",
                           R"({"name": "Card", "components": [{"type": "Spinner", "turns": 2}],
                               "children": [{"name": "Face"}]})");
    // The name beside "template" replaces the template's own, so the object is found as
    // Table/First and not Table/Card.
    testsupport::WriteFile(dir.Path() / "scenes/Table.json",
                           R"({"objects": [{"name": "Table", "children": [{"template": "Card", "name": "First"}]}]})");
    auto task = engine::SceneManager::Current().LoadSceneAsync("Table");
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 600));
    ASSERT_TRUE(task.Result());
    auto* first = engine::World::Current().FindPath("Table/First");
    ASSERT_NE(first, nullptr);
    // The component and the child come from the template file, although the scene entry mentions
    // neither.
    EXPECT_EQ(first->GetComponent<Spinner>()->turns, 2);
    EXPECT_NE(first->FindChild("Face"), nullptr);

    // The same template is used at run time, this time below an object that is already in the
    // scene.
    auto card = engine::SceneManager::Current().Instantiate("Card", first);
    ASSERT_TRUE(card.Ok()) << card.Error();
    EXPECT_EQ(card.Value()->Parent(), first);
    EXPECT_TRUE(card.Value()->ActiveInHierarchy());
    // An unknown template comes back as a failed result, not as an exception.
    EXPECT_FALSE(engine::SceneManager::Current().Instantiate("Nope", nullptr).Ok());
}

TEST_F(SceneTest, MissingSceneIsAnError) {
    // The task still completes when there is no such scene; the failure shows in its result and in
    // the log.
    auto task = engine::SceneManager::Current().LoadSceneAsync("Nowhere");
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 600));
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Scene: no scene named Nowhere"));
}

}  // namespace
