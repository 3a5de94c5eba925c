/*
 * Loads a small scene holding one play button, once per case, with a different level selected each
 * time. The catalogue, the level states and the selection are set before the scene loads, so the
 * component finds them in place when it starts. The caption and the button's readiness for a press
 * are then read back from the live world.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "home/PlayButton.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace std::chrono_literals;

namespace quillrun::testing {
namespace {

struct CaptionCase {
    const char* name;
    int selected;  // of levels 0 (won), 1 (open) and 2 (locked)
    const char* caption;
};

class PlayButtonTest : public HomeFixture, public ::testing::WithParamInterface<CaptionCase> {};

// The button says what a press does; on a level not open yet (a stage swiped to early) it
// says so rather than staying a PLAY that does nothing.
TEST_P(PlayButtonTest, TheCaptionSaysWhatAPressDoes) {
    // The expected captions are English, so the language is fixed before anything is built; the
    // empty override at the end keeps the choice from reaching later tests.
    LocalizationManager::SetLanguageOverride("en-GB");
    BuildCatalogue({3});
    LevelCatalogue::GetLevel(0)->SaveScore(600);
    // Level 2 is left as it was built, which makes it the locked case.
    LevelCatalogue::GetLevel(1)->Unlock();
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(GetParam().selected));
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Play", R"({"objects": [
      {"name": "Play", "components": [{"type": "Image"}, {"type": "Button"},
                                      {"type": "PlayButton", "ButtonLabel": {"ref": "./Caption"}}],
       "children": [{"name": "Caption", "components": [{"type": "Label"}]}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    host_.RunFor(100ms);
    auto* play = engine::World::Current().FindObjectOfType<PlayButton>();
    ASSERT_NE(play, nullptr);
    auto* caption = engine::World::Current().FindPath("Play/Caption")->GetComponent<engine::Label>();
    EXPECT_EQ(caption->Text(), GetParam().caption);
    // Index 2 alone expects a dead button: a won level can be played again.
    EXPECT_EQ(play->Button->interactable, GetParam().selected != 2);
    LocalizationManager::SetLanguageOverride("");
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayButtonTest,
                         ::testing::Values(CaptionCase{"Won", 0, "REPLAY"}, CaptionCase{"Open", 1, "PLAY"},
                                           CaptionCase{"Locked", 2, "LOCKED"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing
