#pragma once

#include <string>

#include "economy/ads/RewardedAdManager.hpp"
#include "engine/object/World.hpp"
#include "play/jokers/KeepPlayingForFreeButton.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

// The board of PlayFixture with score and joker widgets from their templates beside it.
class WidgetFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        RewardedAdManager::Reset();
        RewardedAdManager::NoVideo() = [] { Navigator::AddStates({GameState::WARN_ALERT}); };
    }
    void TearDown() override {
        RewardedAdManager::Reset();
        RewardedAdManager::NoVideo() = nullptr;
        KeepPlayingForFreeButton::LifeUsed.RemoveAllListeners();
        PlayFixture::TearDown();
    }

    // `widgets`: more children of the canvas, as scene text ("{...}, {...}").
    void LoadBoardWith(const std::string& widgets) {
        LoadBoard(widgets);
        host_.Step();
    }

    template <typename T>
    static T* Find() {
        return engine::World::Current().FindObjectOfType<T>(true);
    }
};

}  // namespace quillrun::testing
