/*
 * Draws small lists through an offscreen renderer and checks single pixels of what comes back. A
 * list is filled in canvas units, 1080 wide and 1920 high with y going up, then Capture draws it
 * over black into a surface whose rows go down. At the default size a pixel covers ten units, so
 * canvas (x, y) lands near pixel (x / 10, 192 - y / 10). The colour test at the end needs no
 * renderer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/PixelProbe.hpp"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the hint when its video part starts, so it has to be set before the renderer
        // is made.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The sanitizer build captures with the software renderer (Mesa's driver leaks).
        renderer_ = Renderer::Offscreen(Renderer::Backend::Software);
        // A fatal failure in SetUp keeps the test body from running, so no test reaches Capture
        // with a null renderer.
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        // The renderer goes first, while SDL is still up; the other order would free its resources
        // after SDL_Quit.
        renderer_.reset();
        SDL_Quit();
    }
    SurfacePtr Capture(const DrawList& list, int width = 108, int height = 192) {
        return SurfacePtr(renderer_->Capture(list, 1080, 1920, width, height, kBlack));
    }
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererTest, CanvasIsYUpAndScaledToTheTarget) {
    DrawList list;
    // Canvas units per output pixel: 1080 / 108 = 10. A capture at full size uses 1 instead.
    list.SetPixelSize(10);
    // Bottom-left quarter red, top-right corner block green.
    list.AddQuad(Affine2::Identity(), {0, 0, 540, 960}, {1, 0, 0, 1});
    list.AddQuad(Affine2::Identity(), {880, 1720, 200, 200}, {0, 1, 0, 1});
    auto surface = Capture(list);
    ASSERT_TRUE(surface);
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 20, 170), {1, 0, 0, 1}));  // low on screen
    // Near canvas (805, 1715): left of the green block's 880 and just under its 1720, so the
    // background shows.
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 80, 20), {0, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 100, 5), {0, 1, 0, 1}));
}

TEST_F(RendererTest, ClipRectangleCutsGeometryAndNests) {
    DrawList list;
    list.SetPixelSize(10);
    list.PushClip({0, 0, 540, 1920});
    // {0, 0, 540, 1920} cut with {0, 960, 1080, 960} leaves {0, 960, 540, 960}. The three pixels
    // below test inside it, right of the first clip, and under the second.
    list.PushClip({0, 960, 1080, 960});  // intersected: top-left quarter only
    list.AddQuad(Affine2::Identity(), {0, 0, 1080, 1920}, {1, 1, 1, 1});
    list.PopClip();
    list.PopClip();
    auto surface = Capture(list);
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 20, 20), {1, 1, 1, 1}));
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 80, 20), {0, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 20, 170), {0, 0, 0, 1}));
}

// The renderer keeps the last list's pixel vertices between frames: a list changed in place,
// or another list made where the last one stood, must be drawn as it is now.
TEST_F(RendererTest, KeptListIsWorkedOutAgainOnceItChanges) {
    // An optional holds its value in place, so emplace() ends the old list and builds the next one
    // at the same address.
    std::optional<DrawList> list;
    list.emplace();
    list->SetPixelSize(10);
    list->AddQuad(Affine2::Identity(), {0, 0, 540, 960}, {1, 0, 0, 1});
    auto before = Capture(*list);
    EXPECT_TRUE(ColorNear(PixelAt(before.get(), 20, 170), {1, 0, 0, 1}));
    // The quad now covers x 540 to 1080 and y 960 to 1920, so the red leaves pixel (20, 170) and
    // turns up at (80, 20).
    list->Translate({540, 960});  // same vertices in number, all moved
    auto moved = Capture(*list);
    EXPECT_TRUE(ColorNear(PixelAt(moved.get(), 20, 170), {0, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(PixelAt(moved.get(), 80, 20), {1, 0, 0, 1}));

    // The same steps into a new list at the same address, in two commands under two clips.
    list.emplace();
    list->SetPixelSize(10);
    // The clip ends at x 270, pixel 27. The quad itself goes on to pixel 54, so pixel 40 is black
    // only if the clip is applied.
    list->PushClip({0, 0, 270, 1920});
    list->AddQuad(Affine2::Identity(), {0, 0, 540, 960}, {0, 1, 0, 1});
    list->PopClip();
    list->AddQuad(Affine2::Identity(), {540, 960, 540, 960}, {0, 0, 1, 1});
    auto other = Capture(*list);
    EXPECT_TRUE(ColorNear(PixelAt(other.get(), 10, 170), {0, 1, 0, 1}));
    EXPECT_TRUE(ColorNear(PixelAt(other.get(), 40, 170), {0, 0, 0, 1})) << "outside the first clip";
    EXPECT_TRUE(ColorNear(PixelAt(other.get(), 80, 20), {0, 0, 1, 1}));
}

TEST_F(RendererTest, RoundedRectLeavesCornersAndBlendsAlpha) {
    DrawList list;
    list.SetPixelSize(1);
    // The corner's arc is centred on (200, 200). The point near (105, 110) is about 130 units from
    // it, beyond the radius of 100, so it stays black.
    list.AddRoundedRect(Affine2::Identity(), {100, 100, 400, 400}, 100, {0, 0, 1, 1});
    list.AddQuad(Affine2::Identity(), {600, 100, 200, 200}, {1, 1, 1, 0.5f});
    auto surface = Capture(list, 1080, 1920);
    // Canvas y 110 is pixel row 1920 - 110.
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 105, 1810), {0, 0, 0, 1}));  // cut corner
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 300, 1620), {0, 0, 1, 1}));  // body
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 105, 1620), {0, 0, 1, 1}));  // straight edge
    // White at alpha 0.5 over black gives 0.5 in each colour channel, with a little room for
    // rounding to 8 bits.
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 700, 1720), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

TEST_F(RendererTest, TexturedQuadShowsThePictureUpright) {
    // An 8x8 picture: top half red, bottom half blue.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 8; ++y) {
        // Rows are found by pitch, which counts bytes and may be more than 8 * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < 8; ++x)
            row[x] = SDL_MapRGBA(pixels->format, y < 4 ? 255 : 0, 0, y < 4 ? 0 : 255, 255);
    }
    Texture texture(pixels);
    DrawList list;
    // The list is given the texture's address, so the texture has to live until the capture is
    // done.
    list.AddQuad(Affine2::Identity(), {0, 0, 1080, 1920}, kWhite, &texture);
    auto surface = Capture(list);
    // Eight picture rows over 192 pixels make 24 pixels each: pixel 10 falls in row 0 and pixel
    // 180 in row 7, well away from the seam in the middle.
    EXPECT_TRUE(ColorNear(PixelAt(surface.get(), 50, 10), {1, 0, 0, 1}, 0.1f));
    Color bottom = PixelAt(surface.get(), 50, 180);
    EXPECT_TRUE(ColorNear(bottom, {0, 0, 1, 1}, 0.1f)) << bottom.r << " " << bottom.g << " " << bottom.b;
}

TEST(ColorTest, ParsesHtmlColoursAndRejectsBadText) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {"#ff800080", Color{1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#fff", Color{1, 1, 1, 1}},
        {"white", kWhite},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"nocolour", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals covers both outcomes: a rejected text has to give nullopt, and a
        // parsed one has to hold the expected colour.
        EXPECT_EQ(Color::FromHtml(c.text), c.expected);
    }
}

}  // namespace
}  // namespace engine
