/*
 * Measures label heights at text scale 1, raises the scale to 1.5 and measures again. The three
 * labels differ in room and in FixedSize, which decides whether the new scale may show.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

// The player's text size: a label grows by it only while its text still fits its box.
class TextScaleTest : public UiFixture {
protected:
    // The scale is static, so it would carry over into later tests if it were not put back.
    ~TextScaleTest() override { Label::SetTextScale(1.0f); }
    float DrawnHeight(const std::string& path) {
        auto* label = Find(path).GetComponent<Label>();
        Rect r = Find(path).transform().LocalRect();
        // LastLayout holds the result of the latest refresh, so the label is refreshed with its
        // own box before the height is read.
        label->Refresh(r.w, r.h);
        return label->LastLayout().size.y;
    }
};

TEST_F(TextScaleTest, LabelsGrowWhereTheyFitAndNeverBelowTheirSize) {
    const std::string label = R"({"type": "Label", "FontSize": 40, "Text": "Hi", "Wrap": false})";
    ASSERT_TRUE(Load(
        CanvasScene(Box("Roomy", 0, 0, 600, 200, label) + "," + Box("Tight", 0, 300, 600, 50, label) + "," +
                    Box("Wheel", 0, 600, 600, 200,
                        R"({"type": "Label", "FontSize": 40, "Text": "Hi", "FixedSize": true})"))));
    // Heights at scale 1 must be taken before the scale changes, as they are the yardstick below.
    const float roomy = DrawnHeight("Canvas/Roomy");
    const float tight = DrawnHeight("Canvas/Tight");
    const float wheel = DrawnHeight("Canvas/Wheel");
    Label::SetTextScale(1.5f);
    EXPECT_GT(DrawnHeight("Canvas/Roomy"), roomy * 1.3f);
    EXPECT_NEAR(DrawnHeight("Canvas/Tight"), tight, tight * 0.15f) << "no room: stays near its own size";
    EXPECT_LE(DrawnHeight("Canvas/Tight"), 50.5f + tight * 0.15f);
    EXPECT_FLOAT_EQ(DrawnHeight("Canvas/Wheel"), wheel);
    Label::SetTextScale(0);  // refused: back to 1
    EXPECT_FLOAT_EQ(Label::TextScale(), 1.0f);
}

}  // namespace
}  // namespace engine
