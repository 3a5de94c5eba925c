/*
 * Checks the helpers that list enum values, attach event listeners and turn a tween into an
 * awaitable task. The tween test runs on a headless host, which moves game time on.
 */
#include <gtest/gtest.h>

#include "base/extensions/EventExtension.hpp"
#include "base/extensions/TweenExtensions.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/host/HeadlessHost.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

TEST(EnumExtensionTest, ValuesInAscendingOrder) {
    auto cards = EnumExtension::Values<CardType>();
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards.front(), CardType::REGULAR);
    EXPECT_EQ(cards.back(), CardType::TRASH);
    auto states = EnumExtension::Values<GameState>();
    EXPECT_EQ(states.size(), 20u) << "there is no state 9";
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
}

TEST(EventExtensionTest, AddListenerOnceRunsOnEveryFiring) {
    engine::Event<int> event;
    std::vector<int> seen;
    // The listener is added one time but stays attached: three firings reach it and the count is
    // still 1 afterwards.
    EventExtension::AddListenerOnce(event, [&](int v) { seen.push_back(v); });
    event.Invoke(1);
    event.Invoke(2);
    event.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(TweenExtensionsTest, TaskCompletesWithTheTweenAndReplacesItsCallback) {
    engine::HeadlessHost host;
    auto& object = engine::GameObject::Create("o");
    bool oldCallback = false;
    auto tween = engine::Tweens::Move(object, {10, 0}, 0.2f).OnComplete([&] { oldCallback = true; });
    // The task takes the tween's completion callback for itself, so the one set just before is
    // lost and oldCallback stays false.
    auto task = TweenExtensions::Task(tween);
    // Halfway through the 200 ms tween; the further 150 ms make 250 and pass its end.
    host.RunFor(100ms);
    EXPECT_FALSE(task.IsCompleted());
    host.RunFor(150ms);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(oldCallback);
    EXPECT_FALSE(task.Result().IsActive());
    EXPECT_FLOAT_EQ(object.transform().localPosition.x, 10.0f);

    auto killed = engine::Tweens::Move(object, {0, 0}, 0.2f);
    auto never = TweenExtensions::Task(killed);
    // Killing a tween skips its completion, so the task stays pending, and code that awaits it
    // would not resume.
    killed.Kill();
    host.RunFor(500ms);
    EXPECT_FALSE(never.IsCompleted());
}

}  // namespace
}  // namespace quillrun
