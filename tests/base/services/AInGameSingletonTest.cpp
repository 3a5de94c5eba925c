/*
 * Checks the life of a singleton service: registration when its component is added, initialisation
 * on a later frame, waiting for it, duplicates, replacement and survival of a scene change. Two
 * small services stand for the usual case and for one that replaces the start step. The instance
 * is static while the host belongs to one test, so each test creates its own objects and steps the
 * host to let initialisation run.
 */
#include <gtest/gtest.h>

#include "base/services/AInGameSingleton.hpp"
#include "base/services/Initializer.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using engine::GameObject;
using engine::Log;

class Counter : public AInGameSingleton<Counter> {
public:
    int created = 0;
    int beforeInitialize = 0;
    // Has to be set before the first step, as Initialize reads it when it starts. With 0
    // Initialize finishes without suspending.
    double initializeMs = 0;  // how long Initialize takes

protected:
    void OnInstanceCreated() override { ++created; }
    void BeforeInitialize() override { ++beforeInitialize; }
    engine::Task<void> Initialize() override {
        if (initializeMs > 0)
            co_await engine::Delay(std::chrono::duration<double, std::milli>(initializeMs));
    }
};

// The empty Start replaces the inherited start step, so nothing leads to Initialize.
class OwnStart : public AInGameSingleton<OwnStart> {
protected:
    void Start() override {}
};

class SingletonTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
};

TEST_F(SingletonTest, FirstInstanceRegistersAndInitialises) {
    auto& object = GameObject::Create("services");
    auto& counter = object.AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), &counter);
    // AddComponent on an active object runs the creation step at once, so both hooks have been
    // called before any frame; the initialisation itself waits for the step below.
    EXPECT_EQ(counter.created, 1);
    EXPECT_EQ(counter.beforeInitialize, 1);
    EXPECT_EQ(Counter::SceneObject(), &object);
    EXPECT_FALSE(counter.Initialized.IsCompleted());
    host.Step();
    EXPECT_TRUE(counter.Initialized.IsCompleted());
    EXPECT_EQ(counter.Initialized.Result(), 0);

    // Awaiting after initialisation completes at once with the same instance.
    auto again = Counter::WaitInitialization();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result().Get(), &counter);
}

TEST_F(SingletonTest, WaitersResumeWhenSlowInitialisationEnds) {
    auto& counter = GameObject::Create("services").AddComponent<Counter>();
    // Setting the duration after AddComponent is early enough, since initialisation begins with
    // the first frame.
    counter.initializeMs = 500;
    auto waiting = Counter::WaitInitialization();
    // 400 ms is short of the 500 ms delay; the next 200 bring the total to 600, which leaves room
    // for whole frames.
    host.RunFor(400ms);
    EXPECT_FALSE(waiting.IsCompleted());
    host.RunFor(200ms);
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result().Get(), &counter);
}

TEST_F(SingletonTest, SecondInstanceStaysUnregisteredAndSaysSo) {
    auto& first = GameObject::Create("a").AddComponent<Counter>();
    // A duplicate leaves the first instance in place and gets no completion of its own: its task
    // is not even valid, and its creation hook is not called.
    auto& second = GameObject::Create("b").AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), &first);
    EXPECT_EQ(second.InitializedCompletion, nullptr);
    EXPECT_FALSE(second.Initialized.Valid());
    EXPECT_EQ(second.created, 0);
    host.Step();
    auto errors = Log::Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Counter > InGameSingleton : InitializedCompletion is null");
    EXPECT_EQ(Counter::Instance(), &first);
    // Waiting on the duplicate itself stays pending, although the registered instance has
    // finished.
    EXPECT_FALSE(second.WaitInit().IsCompleted());
}

TEST_F(SingletonTest, DestroyedServiceIsReplacedByTheNextInstance) {
    auto& old = GameObject::Create("old");
    old.AddComponent<Counter>();
    host.Step();
    GameObject::Destroy(old);
    host.Step();
    EXPECT_EQ(Counter::Instance(), nullptr) << "an instance whose object is gone counts as absent";
    // A vanished instance does not block registration, so this is a full first start with a task
    // of its own and not a duplicate.
    auto& replacement = GameObject::Create("new").AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), &replacement);
    EXPECT_FALSE(replacement.Initialized.IsCompleted()) << "a new Initialized task";
    host.Step();
    EXPECT_TRUE(replacement.Initialized.IsCompleted());
}

TEST_F(SingletonTest, WaitWithoutInstanceFailsAtOnce) {
    auto task = Counter::WaitInitialization();
    ASSERT_TRUE(task.IsCompleted());
    // A faulted task counts as completed too, so IsCompleted alone does not tell success; the
    // error comes out when the result is read.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW((void)task.Result(), std::runtime_error);
}

TEST_F(SingletonTest, OwnStartStepNeverInitialises) {
    auto& service = GameObject::Create("s").AddComponent<OwnStart>();
    auto waiting = OwnStart::WaitInitialization();
    host.RunFor(1000ms);
    // A service with its own start step must finish initialisation itself. Otherwise waiters hang
    // without any error in the log, as they do here.
    EXPECT_FALSE(service.Initialized.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
}

TEST_F(SingletonTest, SurvivesSceneChangeWhenAsked) {
    auto& object = GameObject::Create("services");
    auto& counter = object.AddComponent<Counter>();
    counter.ShouldDestroyOnLoad = false;
    // Switching the object off and on does not repeat the creation step, so the flag set above
    // comes too late and the object goes with the scene.
    object.SetActive(false);
    object.SetActive(true);  // the creation step ran at the first activation, before the flag
    // Created inactive, which holds the creation step back until the flag has been set.
    auto& kept = GameObject::Create("kept", nullptr, false);
    auto& keeper = kept.AddComponent<Counter>();  // a duplicate, but the flag still applies
    keeper.ShouldDestroyOnLoad = false;
    kept.SetActive(true);
    EXPECT_TRUE(kept.IsPersistent());
    engine::World::Current().DestroySceneObjects();
    // The registered instance went with its object, and the surviving duplicate does not move up
    // into its place.
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_NE(engine::World::Current().FindRoot("kept"), nullptr);
}

TEST_F(SingletonTest, InitializerCompletesOnceItsObjectHasStarted) {
    auto& initializer = GameObject::Create("fresh").AddComponent<Initializer>();
    auto started = initializer.Initialization();
    EXPECT_FALSE(started.IsCompleted());
    host.Step();
    EXPECT_TRUE(started.IsCompleted());
}

}  // namespace
}  // namespace quillrun
