#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/World.hpp"
#include "engine/ui/UiSystem.hpp"
#include "play/score/RowCurrentScore.hpp"
#include "tests/presentation/MainSceneFixture.hpp"
#include "tests/support/TextBoxes.hpp"
#include "tools/autoplay/AutoPlayer.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// Every screen of the main scene in one language: no text outside its box, none on top of
// another text of its screen, none half under a picture. With QUILLRUN_SHOTS set to a
// folder each screen is also saved there.
struct Screen {
    const char* name;
    std::vector<GameState> states;
    int frames;  // how long it is given to open and settle
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"home", {GameState::HOME, GameState::HOMESOLO}, 120},
        {"tournaments", {GameState::HOMETOURNOIS}, 120},
        {"preview", {GameState::HOME, GameState::HOMESOLO, GameState::LEVEL_PREVIEW}, 120},
        {"settings", {GameState::HOME, GameState::SETTINGS}, 90},
        {"store", {GameState::HOME, GameState::STORE}, 90},
        {"daily", {GameState::HOME, GameState::DAILY_REWARD}, 90},
        {"alert", {GameState::HOME, GameState::WARN_ALERT}, 90},
        {"account", {GameState::CREATE_USER}, 90},
        {"terms", {GameState::HOME, GameState::EULA}, 90},
        {"game", {GameState::IN_GAME}, 240},
        {"oops", {GameState::IN_GAME, GameState::OOPS}, 120},
        {"over", {GameState::IN_GAME, GameState::GAME_OVER}, 120},
        {"step", {GameState::IN_GAME, GameState::STEP_REWARD}, 120},
        {"hint", {GameState::IN_GAME, GameState::MAGNIFIER_JOKER}, 120},
        {"win", {GameState::IN_GAME, GameState::WIN}, 400},
    };
    return screens;
}

class ScreenTextsTest : public MainSceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { SetUpFor(GetParam()); }

    void Check(const std::string& screen, const testsupport::Ignore& ignore = {}) {
        if (const char* shots = std::getenv("QUILLRUN_SHOTS")) {
            std::filesystem::create_directories(shots);
            host_.GetScreen().SaveScreenshot(std::string(shots) + "/" + GetParam() + "-" + screen + ".png");
        }
        for (const auto& fault : testsupport::TextFaults(engine::UiSystem::Current(), ignore))
            ADD_FAILURE() << GetParam() << " " << screen << ": " << fault;
    }
};

TEST_P(ScreenTextsTest, EveryScreenKeepsItsTextsInsideTheirBoxesAndApart) {
    // A player in the middle of the second stage: long stage names, a level past the tutorial.
    LoadGameAt(12);
    Player::SetBalance(12345);
    for (const auto& screen : Screens()) {
        // The tournament tab selects a tournament; every screen here is the solo level's.
        Select(12);
        Navigator::ResetStates({screen.states});
        for (int i = 0; i < screen.frames; ++i)
            host_.Step();
        Check(screen.name);
    }
    // The board with a word on it (its points badge), then the results of a real win.
    Select(12);
    auto player = std::make_unique<autoplay::AutoPlayer>(host_.GetEngine());
    player->StartLevel();
    auto badgeShown = [] {
        for (auto* points : engine::World::Current().FindObjectsOfType<RowCurrentScore>()) {
            if (points->IsShown())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(host_.RunUntil([&] { return badgeShown() || player->Finished(); }, 20000));
    if (badgeShown()) {
        // The card in the hand may pass over anything.
        auto* deck = engine::World::Current().FindPath("Canvas/InGame/DeckPile");
        Check("board", [deck](const engine::GameObject& object) { return deck && object.IsChildOf(*deck); });
    }
    ASSERT_TRUE(host_.RunUntil([&] { return player->Finished(); }, 60000));
    host_.RunFor(6000ms);
    Check("results");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextsTest,
                         ::testing::Values("en-GB", "en-US", "fr-FR", "de-DE", "it-IT", "es-ES", "pt-BR",
                                           "pt-PT"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace quillrun::testing
