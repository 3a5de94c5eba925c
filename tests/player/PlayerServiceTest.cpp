/*
 * Adds a Player component under a headless host, drives the host until initialization completes,
 * then checks that the task yields that same component and that at least 12 avatars are available.
 */
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.hpp"
#include "player/Player.hpp"

namespace {

using quillrun::Player;

TEST(PlayerService, RegistersInitialisesAndReadsTheShippedAvatars) {
    engine::HeadlessHost host;
    auto& player = engine::GameObject::Create("Player").AddComponent<Player>();
    EXPECT_EQ(Player::Instance(), &player);
    auto ready = Player::WaitInitialization();
    ASSERT_TRUE(host.RunUntil([&] { return ready.IsCompleted(); }, 10));
    EXPECT_EQ(ready.Result().Get(), &player);
    EXPECT_GE(player.Avatars().Avatars().size(), 12u);
    EXPECT_NE(player.Avatars().Avatar(1), nullptr);
}

}  // namespace
