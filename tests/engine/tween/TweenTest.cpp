/*
 * Runs tweens on a headless host and checks the values they write and when they complete. A tween
 * advances only as the host runs frames, so each test starts one, runs the host for some engine
 * time and reads the position or a counter. The tests cover delays, loops, early kills and ties to
 * objects or components. The last tests check the easing curves and the lookup of their names.
 */
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.hpp"
#include "engine/task/Awaitables.hpp"

namespace {

using namespace std::chrono_literals;

using engine::GameObject;
using engine::Tweens::Move;

class TweenTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    // Declared after the host, because creating an object needs a running engine.
    GameObject& object = GameObject::Create("o");
    float X() const { return object.transform().localPosition.x; }
};

TEST_F(TweenTest, ReachesItsTargetAndCompletesOnce) {
    int completions = 0;
    Move(object, {100, 0}, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completions; });
    host.RunFor(250ms);
    // At half time the value is near 50. The speed is 200 units a second, about 3.3 units a frame,
    // so the tolerance allows for one frame of difference.
    EXPECT_NEAR(X(), 50.0f, 3.5f);
    host.RunFor(400ms);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KilledHalfWayStopsWhereItIs) {
    auto tween = Move(object, {100, 0}, 1.0f).SetEase(engine::Ease::Linear);
    bool completed = false;
    tween.OnComplete([&] { completed = true; });
    host.RunFor(500ms);
    tween.Kill();
    // Read right after the kill and compared again a second later, to show that nothing moves the
    // object any more.
    float where = X();
    EXPECT_GT(where, 40.0f);
    EXPECT_LT(where, 60.0f);
    host.RunFor(1000ms);
    EXPECT_FLOAT_EQ(X(), where);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    bool completed = false;
    auto tween = Move(object, {100, 0}, 1.0f).OnComplete([&] { completed = true; });
    host.Step();
    // The true argument sets the end value and runs the completion callback at once, though only
    // one frame of the second has passed.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, StartsFromTheValueItReadsAfterItsDelay) {
    Move(object, {100, 0}, 0.1f).SetDelay(0.2f);
    host.RunFor(100ms);
    object.transform().localPosition.x = 80;  // moved by someone else during the delay
    host.RunFor(150ms);
    // The tween is about half way here. Had it taken its start from the time of creation, it would
    // have begun at 0 and pulled the object back from 80.
    EXPECT_GE(X(), 80.0f);
    host.RunFor(200ms);
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    int completions = 0;
    Move(object, {100, 0}, 0.2f).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Just past the turn at 200 ms, so the value is still near 100. A loop that started over would
    // be close to 0.
    host.RunFor(210ms);
    EXPECT_GT(X(), 80.0f);
    host.RunFor(300ms);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Completion is reported once for the whole tween, not once per loop.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndsWithItsTargetOrItsLinkedComponent) {
    auto& other = GameObject::Create("other");
    auto& linked = other.AddComponent<engine::Component>();
    float value = 0;
    auto onObject = Move(other, {100, 0}, 1.0f);
    // This tween writes through a callback and has no target object, so the link is what ties its
    // life to the component.
    auto onLink = engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(linked);
    host.RunFor(100ms);
    linked.SetEnabled(false);
    // Taken straight after disabling the component, so any later write by the linked tween would
    // show as a difference.
    float frozen = value;
    GameObject::Destroy(other);
    host.RunFor(200ms);
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_FALSE(onLink.IsActive());
    EXPECT_FLOAT_EQ(value, frozen);
}

TEST_F(TweenTest, KillAllOfAnObject) {
    auto a = Move(object, {100, 0}, 1.0f);
    auto b = engine::Tweens::Rotate(object, 90, 1.0f);
    auto& other = GameObject::Create("other");
    auto c = Move(other, {100, 0}, 1.0f);
    // Returns how many tweens it ended: the move and the rotation of this object, but not the move
    // of the other one.
    EXPECT_EQ(engine::TweenManager::Current().KillAll(object), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
}

TEST_F(TweenTest, DelayedCallRunsAfterItsDelay) {
    int calls = 0;
    engine::Tweens::DelayedCall(0.3f, [&] { ++calls; });
    host.RunFor(250ms);
    EXPECT_EQ(calls, 0);
    host.RunFor(100ms);
    EXPECT_EQ(calls, 1);
}

class EaseTest : public ::testing::TestWithParam<engine::Ease> {};

// Curves such as OutBack overshoot on the way, but each must start at exactly 0 and end at 1, or a
// tween would jump at its start or miss its target.
TEST_P(EaseTest, StartsAtZeroAndEndsAtOne) {
    EXPECT_FLOAT_EQ(engine::Evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::Evaluate(GetParam(), 1.0f), 1.0f);
}
INSTANTIATE_TEST_SUITE_P(All, EaseTest,
                         ::testing::Values(engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::InOutCubic,
                                           engine::Ease::OutBack, engine::Ease::OutBounce, engine::Ease::OutElastic));

TEST(EaseNames, ReadBackFromSceneData) {
    EXPECT_EQ(engine::EaseFromName("OutBack"), engine::Ease::OutBack);
    // An unknown name gives an empty optional, which lets the caller tell a misspelt ease from a
    // real one.
    EXPECT_EQ(engine::EaseFromName("Bouncy"), std::nullopt);
}

}  // namespace
