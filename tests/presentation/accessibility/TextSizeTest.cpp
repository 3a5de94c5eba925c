/*
 * Follows the text size setting between the preferences store, where it is a percentage, and the
 * label scale, where 150 becomes 1.5. Setting a size does both, while applying one reads the store
 * or takes a value for this run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.hpp"
#include "presentation/accessibility/TextSize.hpp"
#include "tests/catalogue/PrefsFixture.hpp"

namespace quillrun {
namespace {

class TextSizeTest : public testsupport::PrefsFixture {
protected:
    void TearDown() override {
        // The scale is static and would otherwise change the labels of later tests.
        engine::Label::SetTextScale(1.0f);
        PrefsFixture::TearDown();
    }
};

TEST_F(TextSizeTest, TheChosenSizeIsKeptAndFollowedAndARunCanOverrideIt) {
    EXPECT_EQ(TextSize::Percent(), 100);
    TextSize::Set(150);
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.5f);
    engine::PrefsStore::Close();
    ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db")));
    // Puts the scale back by hand, so the 1.5 below can only come from the stored 150.
    engine::Label::SetTextScale(1.0f);
    TextSize::Apply();
    EXPECT_EQ(TextSize::Percent(), 150);
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.5f);
    TextSize::Apply(125);  // --text-size: this run only
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.25f);
    EXPECT_EQ(TextSize::Percent(), 150);
}

TEST_F(TextSizeTest, AStoredSizeThatIsNoneOfTheSizesReadsAsTheDefault) {
    for (int stored : {0, -125, 99, 175, 1000}) {
        // Writes the key directly to get past Set. Even 99, next to the default, is not rounded to
        // it but rejected as unlisted.
        engine::PrefsStore::SetInt(TextSize::kKey, stored);
        EXPECT_EQ(TextSize::Percent(), 100) << stored;
        TextSize::Apply();
        EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.0f) << stored;
    }
}

}  // namespace
}  // namespace quillrun
