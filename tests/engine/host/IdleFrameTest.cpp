#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/host/SdlHost.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/World.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

struct ChangeCase {
    const char* name;
    std::function<void(GameObject& card)> change;
};

// A real window host (SDL's offscreen driver, software drawing) over a still scene.
class IdleFrameTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The window's pixels in plain memory: SDL would otherwise keep them in an OpenGL
        // texture, and the sanitizer build must not load Mesa's driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SdlHost::Options options;
        options.window.hidden = true;
        options.window.backend = Renderer::Backend::Software;
        options.window.vsync = false;
        host_ = SdlHost::Create(options);
        ASSERT_TRUE(host_) << "no window on the offscreen driver";
        auto& scenes = host_->GetEngine().GetScenes();
        auto task = scenes.LoadSceneFromText(
            "Test", CanvasScene(Box("Back", 0, 0, 1080, 1920, R"({"type": "Image", "Color": "#203040"})") + "," +
                                Box("Card", 200, 300, 300, 420, R"({"type": "Image", "Color": "#C05020"})",
                                    Box("Text", 20, 20, 260, 100,
                                        R"({"type": "Label", "Text": "Card", "FontSize": 48})"))));
        for (int i = 0; i < 1000 && scenes.IsLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host_->Step();
        }
        ASSERT_NE(World::Current().FindPath("Canvas/Card"), nullptr);
        // Whatever the load started settles within a few frames.
        for (int i = 0; i < 5; ++i)
            host_->Step();
    }
    void TearDown() override { host_.reset(); }

    // Frames presented by one more step.
    std::uint64_t PresentsOfStep() {
        const auto before = host_->Presented();
        EXPECT_TRUE(host_->Step());
        return host_->Presented() - before;
    }

    std::unique_ptr<SdlHost> host_;
};

// A still screen is drawn once and left: a phone's battery pays for pixels nobody sees.
// Any change shows on the very next frame, and once it is over the screen sleeps again.
TEST_P(IdleFrameTest, UnchangedFramesPresentNothingAndAnyChangeDrawsTheNext) {
    EXPECT_EQ(PresentsOfStep(), 0u) << "a frame where nothing changed was presented";
    EXPECT_EQ(PresentsOfStep(), 0u);
    GetParam().change(*World::Current().FindPath("Canvas/Card"));
    EXPECT_EQ(PresentsOfStep(), 1u) << "the change was not drawn on the next frame";
    // A change that lasts (a tween) keeps drawing; the screen goes still within a second.
    int still = 0;
    for (int i = 0; i < 120 && still < 3; ++i)
        still = PresentsOfStep() == 0 ? still + 1 : 0;
    EXPECT_EQ(still, 3) << "the screen never went still again";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IdleFrameTest,
    ::testing::Values(
        ChangeCase{"Tween", [](GameObject& card) { Tweens::Move(card, {260, 300}, 0.2f); }},
        ChangeCase{"Text",
                   [](GameObject& card) {
                       // Same length, so only the picture of the text differs.
                       card.FindChild("Text")->GetComponent<Label>()->SetText("Cart");
                   }},
        ChangeCase{"Colour", [](GameObject& card) { card.GetComponent<Image>()->color = {0.2f, 0.8f, 0.2f, 1}; }},
        // Input draws the next frame even where it changes nothing.
        ChangeCase{"PointerOverNothing", [](GameObject&) { Input::PointerMove(0, {1000, 1800}); }},
        ChangeCase{"Key", [](GameObject&) { Input::KeyPressed(Input::Key::Space); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
