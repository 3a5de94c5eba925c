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
        std::string text = R"({"objects": [
          {"name": "Services", "components": [{"type": "GameManager"}, {"type": "GameUIScale"}]},
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
           "components": [{"type": "Canvas"}],
           "children": [
             {"name": "Board", "transform": {"size": [1040, 900], "position": [540, 1100]},
              "components": [{"type": "WordList", "RowTemplate": "WordRow"},
                             {"type": "VerticalLayoutGroup", "Spacing": 30, "ChildAlignment": 4}]},
             {"name": "DeckPile", "tag": "Deck", "transform": {"position": [400, 260]}, "children": [
               {"name": "Spawn", "components": [{"type": "LetterSpawn", "Letter": "LetterCard",
                                                  "Modifier": "ModifierCard"}]},
               {"name": "Counter", "components": [{"type": "CardDeck"}]}]},
             {"name": "Bin", "transform": {"position": [900, 260], "size": [150, 150]},
              "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TrashJokerButton"},
                             {"type": "TriggerArea"}]})";
        if (!widgets.empty())
            text += ", " + widgets;
        text += "]}]}";
        auto task = engine::SceneManager::Current().LoadSceneFromText("Widgets", text);
        ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.Result()) << ::testing::PrintToString(engine::Log::Lines(engine::Log::Level::Error));
        host_.Step();
    }

    template <typename T>
    static T* Find() {
        return engine::World::Current().FindObjectOfType<T>(true);
    }
};

}  // namespace quillrun::testing
