#pragma once

#include <string>

#include "economy/ads/IntersticialManager.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "engine/object/World.hpp"
#include "platform/ads/FakeAdNetwork.hpp"
#include "play/jokers/KeepPlayingForFreeButton.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

// The board of PlayFixture with score and joker widgets from their templates beside it.
class WidgetFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ads_ = std::make_shared<platform::FakeAdNetwork>();
        platform::AdNetwork::Set(ads_);
        RewardedAdManager::Reset();
        IntersticialManager::Reset();
        RewardedAdManager::NoVideo() = [] { Navigator::AddStates({GameState::WARN_ALERT}); };
    }
    void TearDown() override {
        RewardedAdManager::Reset();
        IntersticialManager::Reset();
        platform::AdNetwork::Reset();
        RewardedAdManager::NoVideo() = nullptr;
        KeepPlayingForFreeButton::LifeUsed.RemoveAllListeners();
        PlayFixture::TearDown();
    }

    // `widgets`: more children of the canvas, as scene text ("{...}, {...}").
    void LoadBoardWith(const std::string& widgets) {
        LoadBoard(widgets);
        host_.Step();
    }

    // Adverts the tests script: what is ready and how a shown one ends.
    std::shared_ptr<platform::FakeAdNetwork> ads_;

    template <typename T>
    static T* Find() {
        return engine::World::Current().FindObjectOfType<T>(true);
    }
};

}  // namespace quillrun::testing
