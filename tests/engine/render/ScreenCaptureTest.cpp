/*
 * Loads small UI scenes written as JSON, captures the screen into an SDL surface and compares
 * chosen pixels with the colours the scene should give. Probe points are given in canvas units
 * with y pointing up, while the rows of a surface run downwards, so lookups flip y. The first
 * fixture checks masks, fading, label text and PNG output. A second fixture derived from it
 * switches the backend to Auto before its scene is loaded, and checks that OpenGL draws the
 * expected colours too.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/host/Screen.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/TextLayout.hpp"
#include "tests/engine/render/PixelProbe.hpp"
#include "tests/engine/ui/UiFixture.hpp"
#include "tests/support/TestSupport.hpp"

namespace engine {
namespace {

class ScreenCaptureTest : public UiFixture {
protected:
    // Canvas point to capture pixel (full-size capture).
    static Color Probe(SDL_Surface* s, Vec2 canvas) {
        // Canvas y 200 reads row 1720. A y of 0 would read row 1920, one past the last, so probe
        // points need y above 0.
        return PixelAt(s, static_cast<int>(canvas.x), static_cast<int>(1920 - canvas.y));
    }
};

// Half is white at alpha 0.5 over a black background, which gives the grey 0.5 checked at the end.
// Its 100 by 100 box starts at the canvas centre (540, 960), so (590, 1010) is its middle.
TEST_F(ScreenCaptureTest, ElementsShowTheirColourAndNothingOutsideAMask) {
    ASSERT_TRUE(Load(CanvasScene(
        Box("Red", 100, 100, 300, 200, R"({"type": "Image", "Color": "#FF0000"})") + "," +
        Box("Window", 500, 500, 200, 200, R"({"type": "Image", "Color": "#0000FF"}, {"type": "Mask"})",
            // Four times the window's size; only the window's part may show.
            Box("Wide", -200, -200, 800, 800, R"({"type": "Image", "Color": "#00FF00"})")) +
        "," + Box("Faded", 100, 1000, 200, 200, R"({"type": "Image"})", "") + "," +
        R"({"name": "Group", "transform": {"size": [0, 0]}, "components": [{"type": "CanvasGroup", "Alpha": 0.5}],
            "children": [)" +
        Box("Half", 0, 0, 100, 100, R"({"type": "Image", "Color": "#FFFFFF"})") + "]}")));
    SurfacePtr frame(GetScreen().Capture());
    // Fatal, because the probes below read from the surface.
    ASSERT_TRUE(frame);
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {250, 200}), {1, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {450, 200}), {0, 0, 0, 1}));  // beside it: background
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {600, 600}), {0, 1, 0, 1}));  // inside the mask
    // Each point is 50 units outside one edge of Window, which spans 500 to 700 both ways, yet
    // still within Wide, which spans 300 to 1100. Green here would mean the mask did not clip.
    for (Vec2 outside : {Vec2{450, 600}, Vec2{750, 600}, Vec2{600, 450}, Vec2{600, 750}}) {
        EXPECT_TRUE(ColorNear(Probe(frame.get(), outside), {0, 0, 0, 1})) << outside.x << "," << outside.y;
    }
    // The group sits at the canvas centre; its child fades to half.
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {590, 1010}), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

TEST_F(ScreenCaptureTest, LabelTextIsRenderedOnlyWhenItChanges) {
    ASSERT_TRUE(
        Load(CanvasScene(Box("Title", 100, 100, 600, 200,
                             R"({"type": "Label", "Text": "Hello", "FontSize": 80, "Color": "#FFFF00"})"))));
    // Later checks count from this value, so text rendered by earlier tests does not disturb them.
    auto before = TextLayout::RenderCount();
    SurfacePtr first(GetScreen().Capture(540, 960));
    EXPECT_EQ(TextLayout::RenderCount(), before + 1);
    Step(10);
    Find("Canvas/Title").transform().localRotation = 10;  // moves, but the text is the same
    GetScreen().BuildFrame();
    SurfacePtr second(GetScreen().Capture(540, 960));
    EXPECT_EQ(TextLayout::RenderCount(), before + 1);
    Find("Canvas/Title").GetComponent<Label>()->text = "Bye";
    // No capture follows before the count is checked, so building the frame is what renders
    // changed text.
    GetScreen().BuildFrame();
    EXPECT_EQ(TextLayout::RenderCount(), before + 2);
    // Some pixel inside the label's rectangle is the text's yellow.
    bool yellow = false;
    // The capture is half size, so the label's canvas rectangle, x 100 to 700 and y 100 to 300,
    // becomes columns 50 to 350 and rows 810 to 910. The scan uses the first capture, taken before
    // the label was turned, and stops at the first hit because the exact place of the glyphs
    // depends on the font.
    for (int y = 960 - 150; y < 960 - 50 && !yellow; ++y) {
        for (int x = 50; x < 350 && !yellow; ++x)
            yellow = ColorNear(PixelAt(first.get(), x, y), {1, 1, 0, 1}, 0.05f);
    }
    EXPECT_TRUE(yellow);
}

TEST_F(ScreenCaptureTest, ScreenshotIsAPngOfTheCanvas) {
    ASSERT_TRUE(Load(CanvasScene(Box("Red", 0, 0, 1080, 1920, R"({"type": "Image", "Color": "#FF0000"})"))));
    testsupport::TempDir dir;
    std::string path = dir.File("shot.png");
    ASSERT_TRUE(GetScreen().SaveScreenshot(path));
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 1080);
    EXPECT_EQ(loaded->h, 1920);
    // IMG_Load picks the surface format from the file, so the pixels are converted to a known
    // layout before one is read.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_TRUE(ColorNear(PixelAt(rgba.get(), 540, 960), {1, 0, 0, 1}));
    EXPECT_EQ(GetScreen().RendererName(), "software");
    // The parent folders do not exist, and the failure comes back as false.
    EXPECT_FALSE(GetScreen().SaveScreenshot(dir.File("missing/dir/shot.png")));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The default capture path: OpenGL where it can be made (Mesa's CPU rasteriser here).
class OpenGlCaptureTest : public ScreenCaptureTest {
protected:
    // Done in the constructor so that the choice is in place before the test body loads or
    // captures anything.
    OpenGlCaptureTest() { GetScreen().SetBackend(Renderer::Backend::Auto); }
};

TEST_F(OpenGlCaptureTest, ShowsTheSameColoursAsSoftware) {
    ASSERT_TRUE(Load(CanvasScene(Box("Card", 300, 300, 400, 600,
                                     R"({"type": "Image", "Color": "#20C080", "Shape": 1, "Radius": 60})"))));
    SurfacePtr frame(GetScreen().Capture());
    ASSERT_TRUE(frame);
    // Asked only after a capture, when a renderer has been put to use. Machines that end up with
    // another renderer skip the colour checks.
    if (GetScreen().RendererName() != "opengl")
        GTEST_SKIP() << "no OpenGL renderer on this machine";
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {500, 600}), Color::Rgba8(0x20, 0xC0, 0x80), 0.02f));
    // Five units in from both edges. The corner's circle has its centre at (360, 360), about 78
    // units away, which is more than the radius of 60, so the background shows.
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {305, 305}), {0, 0, 0, 1}));  // the rounded corner
    EXPECT_TRUE(ColorNear(Probe(frame.get(), {800, 600}), {0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
