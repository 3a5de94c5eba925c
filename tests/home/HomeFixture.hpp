/*
 * Sets up what the home screen tests share: clean class-wide game state, a preference store in a
 * temporary directory, and a scene with one carousel on a headless engine. A test fills the
 * catalogue with BuildCatalogue, selects a level, and then calls LoadHome, which loads the scene
 * and runs frames until the carousel is initialised. Much of the state lives in statics such as
 * GameManager, Navigator and Player, not in the fixture, so SetUp and TearDown both reset it. From
 * then on tests reach the panels through carousel_ and move time through host_.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/navigation/Navigator.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "home/Carousel.hpp"
#include "home/HomeComponents.hpp"
#include "home/Stage.hpp"
#include "play/GameManager.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/themes/ThemeManager.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {

// The home screen's carousel on the headless host with the real panel and cell templates,
// over a catalogue of our own: `sizes[i]` levels in stage i, each stage paying 10 x (i + 1).
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        ResetHomeState();
        ThemeManager::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        // The scene JSON in LoadHome names game component types, so they must be in the registry
        // before it is loaded.
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        // The plain first-level start would leave the home for the game.
        Carousel::TutorialStarter() = nullptr;
    }
    // Repeats the resets so that statics do not leak into the next test of the same process. The
    // fixture's members are still alive here, so the store is closed while its directory object
    // exists.
    void TearDown() override {
        Carousel::TutorialStarter() = nullptr;
        ResetPlayState();
        ResetHomeState();
        ThemeManager::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        LevelCatalogue::Reset();
        engine::PrefsStore::Close();
    }

    // Level indices run on across stages: sizes {2, 2} gives S0 the levels L0 and L1, and S1 the
    // levels L2 and L3, with rewards of 10 and 20 coins. Static, and it uses no fixture member, so
    // a test can build the same catalogue again after a simulated restart.
    static void BuildCatalogue(const std::vector<int>& sizes,
                               const gamelevel::Theme& theme = gamelevel::Theme("#e8f6ef", "#2e9e6b")) {
        std::vector<StageLevels> stages;
        int index = 0;
        for (size_t s = 0; s < sizes.size(); ++s) {
            StageLevels stage;
            stage.Id = "S" + std::to_string(s);
            stage.FreeCoinCount = 10 * static_cast<int>(s + 1);
            // The same text in the three name fields, so a stage reads alike in these languages.
            stage.Name.en = stage.Name.en_GB = stage.Name.fr = "Stage " + std::to_string(s);
            stage.Theme = theme;
            for (int l = 0; l < sizes[s]; ++l, ++index) {
                LevelDescriptor d;
                d.Id = "L" + std::to_string(index);
                d.Index = index;
                d.LetterCount = 4;
                d.LineCount = 3;
                d.CardCount = 20;
                d.TargetScore = 500;
                d.CoinReward = 5;
                stage.Levels.push_back(d);
            }
            stages.push_back(stage);
        }
        LevelCatalogue::Build(stages);
    }

    // The carousel as the home screen lays it out, alone on a canvas.
    void LoadHome(GameState state = GameState::HOMESOLO) {
        Navigator::ResetStates({state});
        // The carousel's anchors span 0.724 - 0.2135 = 0.5105 of the 1920-high canvas, about 980
        // units, which matches the height given to Content.
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Home", R"({"objects": [
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
           "children": [
            {"name": "Wallet", "transform": {"position": [150, 1800], "size": [260, 90]},
             "components": [{"type": "Wallet"}, {"type": "WalletDisplay"}],
             "children": [{"name": "Coin", "components": [{"type": "Image"}, {"type": "AnimatableCoin"}]},
                          {"name": "Balance", "components": [{"type": "Label"}]}]},
            {"name": "Carousel", "transform": {"anchorMin": [0, 0.2135], "anchorMax": [1, 0.724],
                                               "offsetMin": [0, 0], "offsetMax": [0, 0]},
             "components": [{"type": "Image", "Color": "#FFFFFF00"},
                            {"type": "Carousel", "Content": {"ref": "./Viewport/Content"}, "Viewport": {"ref": "./Viewport"},
                             "Vertical": false, "MovementType": 0, "DecelerationRate": 0.135},
                            {"type": "ForceCarouselPosition"}],
             "children": [{"name": "Viewport", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
               "children": [{"name": "Content", "transform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "size": [1080, 980]},
                 "components": [{"type": "HorizontalLayoutGroup", "Spacing": 40, "ChildAlignment": 3},
                                {"type": "ContentSizeFitter", "HorizontalFit": 1}]}]}]}]}]})");
        // Loading finishes over several frames, so the host has to run meanwhile. Completion does
        // not mean success: the result is checked apart, with the engine's error log as the
        // message.
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        ASSERT_TRUE(loaded.Result()) << ::testing::PrintToString(
            engine::Log::Lines(engine::Log::Level::Error));
        carousel_ = engine::World::Current().FindObjectOfType<Carousel>();
        ASSERT_NE(carousel_, nullptr);
        // Waiting here lets the timed waits in the tests count from a carousel that is ready.
        ASSERT_TRUE(host_.RunUntil([&] { return carousel_->IsInitialized(); }, 100));
    }

    // Not owned: it points into the loaded scene and is found afresh by each LoadHome.
    Carousel* carousel_ = nullptr;
    // Declared before host_, so it is destroyed after the engine.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

}  // namespace quillrun::testing
