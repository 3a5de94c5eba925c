/*
 * Loads the Showcase scene through the real scene loader, then checks it from several sides: no
 * errors logged, one pixel of a captured frame, a click on the play button and a flick of the
 * list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/render/PixelProbe.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

class ShowcaseTest : public UiFixture {};

TEST_F(ShowcaseTest, LoadsCleanlyDrawsAndReacts) {
    auto task = host_.GetEngine().GetScenes().LoadSceneAsync("Showcase");
    // The host has to be stepped while waiting, with short sleeps in between.
    while (host_.GetEngine().GetScenes().IsLoading()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host_.Step();
    }
    Step(2);
    ASSERT_NE(World::Current().FindPath("Canvas/Play"), nullptr);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Log::Lines(Log::Level::Error).empty()) << Log::Lines(Log::Level::Error).front();
    EXPECT_EQ(Find("Canvas/List/Viewport/Content").ChildCount(), 50u);

    // The capture is half the canvas size, so canvas (540, 160) becomes (270, 80), and rows count
    // from the top.
    SurfacePtr frame(GetScreen().Capture(540, 960));
    ASSERT_TRUE(frame);
    // The play button's orange at its centre (canvas 540, 160 from the bottom).
    EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 270, 960 - 80), Color::Rgba8(0xFF, 0x8A, 0x3D), 0.05f));

    int clicks = 0;
    auto c = Find("Canvas/Play").GetComponent<Button>()->onClick.Connect([&] { ++clicks; });
    Click({540, 160});
    EXPECT_EQ(clicks, 1);
    // Flicking the list scrolls it.
    Drag({280, 500}, {280, 800}, 4);
    Step(10);
    EXPECT_GT(Find("Canvas/List/Viewport/Content").transform().AnchoredPosition().y, 300);
}

}  // namespace
}  // namespace engine
