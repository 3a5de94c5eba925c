#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/navigation/Navigator.hpp"
#include "app/startup/Initialization.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Font.hpp"
#include "game/Application.hpp"
#include "game/GameComponents.hpp"
#include "play/GameManager.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/support/TestSupport.hpp"
#include "tutorial/TutorialService.hpp"

namespace quillrun::testing {

// The whole game on the headless host, launched as often as a test needs on the same data
// directory: each launch starts from fresh class-wide state, as a new process would.
class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override {
        Clean();
        engine::PrefsStore::Close();
        host_.reset();
        // Each launch closes the fonts it opened, as the end of the process would.
        engine::Font::Reset();
        engine::Device::Reset();
        LocalizationManager::SetLanguageOverride("");
    }
    static void Clean() {
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        LevelCatalogue::Reset();
        Words::Reset();
    }

    // Starts the game and waits for the home; the previous launch, if any, is closed first.
    void Launch(const std::string& culture = "en-GB") {
        if (host_) {
            Clean();
            engine::PrefsStore::Close();
            host_.reset();
            engine::Font::Reset();
        }
        LocalizationManager::SetLanguageOverride(culture);
        engine::FakeDevice::Install().SetDataDirectory(dir_.Path());
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        host_ = std::make_unique<engine::HeadlessHost>();
        RegisterGameComponents(host_->GetEngine().GetRegistry());
        IEnumerableExtension::Seed(7);
        (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
        ASSERT_TRUE(host_->RunUntil(
            [] { return engine::SceneManager::Current().ActiveSceneName() == "Game"; }, 2000));
        ASSERT_TRUE(host_->RunUntil([] { return Navigator::HasState({GameState::HOME}); }, 200));
        ASSERT_NE(TutorialService::Instance(), nullptr);
        seen_ = engine::Log::Lines(engine::Log::Level::Debug).size();
    }

    // The tutorial steps logged since the last call, in order.
    std::vector<std::string> TakeSteps() {
        std::vector<std::string> steps;
        auto lines = engine::Log::Lines(engine::Log::Level::Debug);
        for (size_t i = seen_; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string prefix = "Tutorial: ", suffix = " shown";
            if (line.starts_with(prefix) && line.ends_with(suffix))
                steps.push_back(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
        }
        seen_ = lines.size();
        return steps;
    }

    static size_t Count(const std::vector<std::string>& steps, const std::string& step) {
        return static_cast<size_t>(std::count(steps.begin(), steps.end(), step));
    }

    testsupport::TempDir dir_;
    std::unique_ptr<engine::HeadlessHost> host_;
    size_t seen_ = 0;
};

}  // namespace quillrun::testing
