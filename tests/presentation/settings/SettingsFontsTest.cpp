/*
 * Opens the settings over the home in one culture and text size per run, then reads the font size
 * of the captions in two columns and expects a single positive size in each column. The text scale
 * is static, shared by all labels, so it is set once the base fixture is up and put back to 1
 * before the base is torn down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/World.hpp"
#include "engine/ui/Label.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

namespace quillrun::testing {
namespace {

struct Reader {
    const char* culture;
    int textPercent;
};
void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.culture << " " << r.textPercent;
}

// The settings' rows and its column of buttons each read in one size, however long one
// language's caption is at the largest text size.
class SettingsFontsTest : public MainSceneFixture, public ::testing::WithParamInterface<Reader> {
protected:
    void SetUp() override {
        SetUpFor(GetParam().culture);
        engine::Label::SetTextScale(static_cast<float>(GetParam().textPercent) / 100.0f);
    }
    void TearDown() override {
        engine::Label::SetTextScale(1.0f);
        MainSceneFixture::TearDown();
    }
    static std::vector<float> Sizes(const std::vector<std::string>& captions) {
        std::vector<float> sizes;
        for (const auto& caption : captions) {
            auto* object = engine::World::Current().FindPath("Canvas/Settings/Panel/" + caption + "/Caption");
            auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
            // A caption that is not found is kept as -1 and not skipped, so a renamed row fails
            // the test.
            sizes.push_back(label ? label->fontSize : -1);
        }
        return sizes;
    }
};

TEST_P(SettingsFontsTest, EachColumnOfCaptionsHasOneSize) {
    LoadGameAt(3);
    Navigator::ResetStates({GameState::HOME, GameState::SETTINGS});
    host_.RunFor(1500ms);
    for (const auto& column : {std::vector<std::string>{"RateUs", "ContactUs", "Privacy", "Export", "Import"},
                               std::vector<std::string>{"Sound", "Vibrations", "Notifications", "Analytics",
                                                        "TextSize"}}) {
        const auto sizes = Sizes(column);
        // A column whose captions are all missing would be uniform at -1 and pass the count below;
        // the minimum catches that.
        EXPECT_GT(*std::min_element(sizes.begin(), sizes.end()), 0) << column.front();
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), static_cast<long>(sizes.size()))
            << column.front() << ": " << ::testing::PrintToString(sizes);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, SettingsFontsTest,
                         ::testing::Values(Reader{"de-DE", 150}, Reader{"fr-FR", 150}, Reader{"en-GB", 100}),
                         [](const auto& info) {
                             // Test names may not hold a hyphen, so de-DE at 150 becomes
                             // de_DE_150.
                             std::string name = info.param.culture;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_" + std::to_string(info.param.textPercent);
                         });

}  // namespace
}  // namespace quillrun::testing
