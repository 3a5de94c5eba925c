/*
 * Covers the path from marked-up text to pixels: Parse splits it into runs that each carry a full
 * style, Measure and Render break the runs into lines, and Render also draws them. The surface
 * Render returns belongs to the caller, so the tests free it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/Font.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Fonts are shared state, so they are reset after each test.
    void TearDown() override { Font::Reset(); }
};

TEST_F(TextLayoutTest, MarkupGivesRunsWithNestedLooks) {
    TextStyle style;
    style.size = 40;
    style.color = kWhite;
    // The colour sits inside the bold tag, so run 2 carries both. A percentage is taken of the
    // surrounding size: 50% of 40 is 20.
    auto runs = TextLayout::Parse("a<b>b<color=#ff0000>c</color></b><size=50%>d</size><i>e</i><br>f", style);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(runs[2].bold);
    EXPECT_FLOAT_EQ(runs[3].size, 20);
    // Unknown tags are text; <br> breaks the line.
    EXPECT_EQ(runs[4].text, "<i>e</i>\nf");
    EXPECT_EQ(TextLayout::PlainText("<b>x</b><size=3>y</size>"), "xy");
    EXPECT_EQ(TextLayout::PlainText("a < b"), "a < b");
}

TEST_F(TextLayoutTest, UpperCasingFollowsUnicode) {
    TextStyle style;
    style.upperCase = true;
    EXPECT_EQ(TextLayout::Parse("élan <b>ß</b>", style)[0].text, "ÉLAN ");
    // One letter can become two, so the result may be longer than the input.
    EXPECT_EQ(TextLayout::ToUpper("straße"), "STRASSE");
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    TextStyle style;
    style.size = 40;
    Vec2 one = TextLayout::Measure("word", style, 0);
    ASSERT_GT(one.x, 0);
    // Room for two words and a space but not for three, so the third wraps.
    auto wrapped = TextLayout::Render("word word word", style, one.x * 2.5f);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.lines[0].width, one.x * 2.5f);
    EXPECT_NEAR(wrapped.lines[1].width, one.x, 1.0f);  // no trailing space counted
    SDL_FreeSurface(wrapped.surface);

    style.wrap = false;
    auto single = TextLayout::Render("word word word", style, one.x);
    EXPECT_EQ(single.lines.size(), 1u);
    SDL_FreeSurface(single.surface);
    style.lineSpacing = 2;
    Vec2 spaced = TextLayout::Measure("a\nb", style, 0);
    style.lineSpacing = 1;
    // The factor scales the height of the whole two-line text, not just the gap between the lines.
    EXPECT_NEAR(spaced.y, TextLayout::Measure("a\nb", style, 0).y * 2, 1.0f);
}

TEST_F(TextLayoutTest, RendersEachCallAndCountsIt) {
    TextStyle style;
    style.color = {1, 0, 0, 1};
    // The counter is static and goes on from earlier renders, so only the difference is
    // meaningful.
    auto before = TextLayout::RenderCount();
    auto result = TextLayout::Render("Hi", style, 0);
    ASSERT_NE(result.surface, nullptr);
    EXPECT_EQ(TextLayout::RenderCount(), before + 1);
    // Some pixel of the glyphs is opaque red.
    bool found = false;
    auto* p = static_cast<Uint8*>(result.surface->pixels);
    // Steps through four-byte pixels, read as red, green, blue, alpha; pitch is the length of a
    // row in bytes.
    for (int i = 0; i < result.surface->h * result.surface->pitch; i += 4) {
        if (p[i + 3] == 255 && p[i] == 255 && p[i + 1] == 0)
            found = true;
    }
    EXPECT_TRUE(found);
    SDL_FreeSurface(result.surface);
    // Blank text gives no surface, so there is nothing to free.
    EXPECT_EQ(TextLayout::Render("   ", style, 0).surface, nullptr);
}

}  // namespace
}  // namespace engine
