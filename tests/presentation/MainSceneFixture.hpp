/*
 * Runs the whole game on a headless host so that tests can start from a real home screen at a
 * chosen level. A test first calls SetUpFor with its culture, then LoadGameAt, which loads the
 * start-up scene, waits for the home state and selects the level. Much of the game's state is
 * static, so it is reset both before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/navigation/Navigator.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/Application.hpp"
#include "game/GameComponents.hpp"
#include "home/HomeComponents.hpp"
#include "home/UnlockLevelForTest.hpp"
#include "play/GameManager.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/themes/ThemeManager.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;

// The whole game on the headless host in one device culture: start-up, then the main
// scene with every screen, the shipped catalogue and its dictionary, the shipped fonts.
class MainSceneFixture : public ::testing::Test {
protected:
    // This does not override SetUp, so googletest will not call it; each test must, before it
    // loads a scene.
    void SetUpFor(const std::string& culture) {
        ResetPlayState();
        ResetHomeState();
        ThemeManager::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        engine::FakeDevice::Install().SetDataDirectory(dir_.Path());
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        // Component types have to be registered before a scene that names them is loaded.
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto roots = engine::Resources::Roots();
        // Added to the existing roots, so the resources found there stay available.
        roots.push_back(QUILLRUN_GENERATED_RESOURCES);
        engine::Resources::SetRoots(roots);
        LocalizationManager::SetLanguageOverride(culture);
        // A fixed seed makes the random choices repeat from run to run.
        IEnumerableExtension::Seed(7);
    }
    void TearDown() override {
        LocalizationManager::SetLanguageOverride("");
        ResetPlayState();
        ResetHomeState();
        ThemeManager::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        LevelCatalogue::Reset();
        Words::Reset();
        // The store is closed while its folder still exists; the folder goes later, with the
        // fixture's members.
        engine::PrefsStore::Close();
        engine::Device::Reset();
    }

    // Start-up to the home of a player who has finished the levels before `level`.
    void LoadGameAt(int level) {
        (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
        ASSERT_TRUE(
            host_.RunUntil([] { return engine::SceneManager::Current().ActiveSceneName() == "Game"; }, 2000));
        ASSERT_TRUE(host_.RunUntil([] { return Navigator::HasState({GameState::HOME}); }, 200));
        // For level 5 this passes 6, while the level selected below is 5.
        UnlockLevelForTest::UnlockUpTo(level + 1);
        host_.RunFor(3000ms);
        Select(level);
    }
    // Sets the mode along with the level, so a mode left by an earlier step does not carry over.
    static void Select(int level) {
        GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(level));
        GameManager::CurrentGameMode = GameMode::NORMAL;
    }

    // Declared before the host, so it is destroyed after it and the folder outlives the engine.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

}  // namespace quillrun::testing
