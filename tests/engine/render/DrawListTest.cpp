/*
 * Checks when a draw list hides the whole canvas with its first shape, and what the renderer then
 * puts on the screen. The table builds small lists and compares the answer with the expected one;
 * the last test draws two frames in software and reads single pixels back, to see that bars,
 * canvas colour and shapes land where they should.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/engine/render/PixelProbe.hpp"

namespace engine {
namespace {

constexpr Rect kCanvas{0, 0, 1080, 1920};

struct CoverCase {
    const char* name;
    std::function<void(DrawList&)> build;
    bool covers;
};

class OpaqueCoverTest : public ::testing::TestWithParam<CoverCase> {};

// Only a first shape that hides every pixel lets the renderer leave the canvas colour out.
TEST_P(OpaqueCoverTest, TellsAFirstShapeThatHidesTheWholeCanvas) {
    DrawList list;
    GetParam().build(list);
    EXPECT_EQ(list.OpensWithOpaqueCover(kCanvas), GetParam().covers);
}

// The sizes sit close to the edge: the larger quad reaches -10 + 1100 = 1090 and -10 + 1940 =
// 1930, past 1080 and 1920, while the short one starts at y = 1 and leaves row 0 bare. A gradient
// with one end at 0.9 alpha is already see-through.
INSTANTIATE_TEST_SUITE_P(
    Lists, OpaqueCoverTest,
    ::testing::Values(
        CoverCase{"OpaqueQuad", [](DrawList& l) { l.AddQuad(Affine2::Identity(), kCanvas, {0.2f, 0.3f, 0.4f, 1}); },
                  true},
        CoverCase{"OpaqueGradient",
                  [](DrawList& l) { l.AddGradientQuad(Affine2::Identity(), kCanvas, {1, 0, 0, 1}, {0, 0, 1, 1}); },
                  true},
        CoverCase{"LargerThanTheCanvas",
                  [](DrawList& l) { l.AddQuad(Affine2::Identity(), {-10, -10, 1100, 1940}, {1, 1, 1, 1}); }, true},
        CoverCase{"Empty", [](DrawList&) {}, false},
        CoverCase{"SeeThrough",
                  [](DrawList& l) { l.AddQuad(Affine2::Identity(), kCanvas, {0.2f, 0.3f, 0.4f, 0.5f}); }, false},
        CoverCase{"GradientFadingOut",
                  [](DrawList& l) { l.AddGradientQuad(Affine2::Identity(), kCanvas, {1, 0, 0, 1}, {0, 0, 1, 0.9f}); },
                  false},
        CoverCase{"OneRowShort",
                  [](DrawList& l) { l.AddQuad(Affine2::Identity(), {0, 1, 1080, 1919}, {1, 1, 1, 1}); }, false},
        CoverCase{"Turned",
                  [](DrawList& l) {
                      // The quad is centred on the origin and moved to the middle, so without the
                      // turn it would cover the canvas exactly; the turn uncovers the corners.
                      l.AddQuad(Affine2::FromTrs({540, 960}, 2.0f, {1, 1}), {-540, -960, 1080, 1920}, {1, 1, 1, 1});
                  },
                  false},
        CoverCase{"Clipped",
                  [](DrawList& l) {
                      // The quad covers the canvas, but the clip lets through only the left 540 of
                      // 1080 columns.
                      l.PushClip({0, 0, 540, 1920});
                      l.AddQuad(Affine2::Identity(), kCanvas, {1, 1, 1, 1});
                      l.PopClip();
                  },
                  false},
        CoverCase{"CoverAfterASmallShape",
                  [](DrawList& l) {
                      // The second quad hides everything, but only the first shape counts.
                      l.AddQuad(Affine2::Identity(), {0, 0, 10, 10}, {1, 1, 1, 1});
                      l.AddQuad(Affine2::Identity(), kCanvas, {1, 1, 1, 1});
                  },
                  false},
        CoverCase{"RoundedCorners",
                  [](DrawList& l) { l.AddRoundedRect(Affine2::Identity(), kCanvas, 40, {1, 1, 1, 1}); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's frame: bars in the letterbox colour where the canvas leaves them, the canvas
// colour under a list that does not cover it, and nothing of it under one that does.
TEST(DrawFrameTest, LaysTheBarsAndTheCanvasColourOnlyWhereTheyShow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The canvas is scaled by 64 / 1920, so it is 36 pixels wide with bars of 14 on each side: x =
    // 1 lies in a bar and x = 32 in the canvas.
    auto renderer = Renderer::Offscreen(Renderer::Backend::Software);  // 64 x 64: bars left and right
    ASSERT_NE(renderer, nullptr);
    const Color letterbox{1, 0, 0, 1}, canvas{0, 1, 0, 1}, cover{0, 0, 1, 1};
    auto pixel = [&](int x, int y) {
        Uint8 rgba[4] = {};
        SDL_Rect at{x, y, 1, 1};
        SDL_RenderReadPixels(renderer->Sdl(), &at, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return Color::Rgba8(rgba[0], rgba[1], rgba[2], rgba[3]);
    };
    DrawList small;
    // At that scale 100 units are little more than 3 pixels in the top left corner, so the probe
    // at (32, 10) misses the quad.
    small.AddQuad(Affine2::Identity(), {0, 0, 100, 100}, cover);
    renderer->DrawFrame(small, 1080, 1920, canvas, letterbox);
    EXPECT_TRUE(ColorNear(pixel(1, 32), letterbox));
    EXPECT_TRUE(ColorNear(pixel(32, 10), canvas));
    DrawList full;
    full.AddQuad(Affine2::Identity(), kCanvas, cover);
    renderer->DrawFrame(full, 1080, 1920, canvas, letterbox);
    EXPECT_TRUE(ColorNear(pixel(1, 32), letterbox));
    EXPECT_TRUE(ColorNear(pixel(32, 10), cover));
    // The renderer must go before SDL is shut down, as it still holds SDL objects.
    renderer.reset();
    SDL_Quit();
}

}  // namespace
}  // namespace engine
