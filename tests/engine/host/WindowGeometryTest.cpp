/*
 * Checks that window geometry survives saving and loading, and that unusable files load as no
 * geometry. Load returns an empty optional instead of a partly filled value, so a caller has a
 * single case to handle.
 */
#include <gtest/gtest.h>

#include "engine/host/WindowGeometry.hpp"
#include "tests/support/TestSupport.hpp"

namespace engine {
namespace {

TEST(WindowGeometryTest, SavedGeometryComesBack) {
    testsupport::TempDir dir;
    // The negative y must survive: positions may lie above or left of the origin, unlike sizes.
    const WindowGeometry saved{40, -20, 600, 1066, true};
    ASSERT_TRUE(saved.Save(dir.File("window.json")));
    auto loaded = WindowGeometry::Load(dir.File("window.json"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->x, 40);
    EXPECT_EQ(loaded->y, -20);
    EXPECT_EQ(loaded->width, 600);
    EXPECT_EQ(loaded->height, 1066);
    EXPECT_TRUE(loaded->fullscreen);
    // No partial file stays behind after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir.File("window.json.partial")));
}

struct DamagedCase {
    const char* name;
    const char* text;
};

class WindowGeometryDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(WindowGeometryDamagedTest, OpensAsNew) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("window.json"), GetParam().text);
    EXPECT_FALSE(WindowGeometry::Load(dir.File("window.json")));
}

// Covers text that does not parse, a wrong top-level type, a missing field, sizes out of range, a
// fractional position and a number given as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowGeometryDamagedTest,
    ::testing::Values(DamagedCase{"NotJson", "window"}, DamagedCase{"Empty", ""},
                      DamagedCase{"NotAnObject", "[1,2,3,4]"},
                      DamagedCase{"MissingHeight", R"({"x":0,"y":0,"width":600})"},
                      DamagedCase{"TooSmall", R"({"x":0,"y":0,"width":10,"height":10})"},
                      DamagedCase{"Huge", R"({"x":0,"y":0,"width":99999999,"height":900})"},
                      DamagedCase{"Fractional", R"({"x":0.5,"y":0,"width":600,"height":900})"},
                      DamagedCase{"SizeAsText", R"({"x":0,"y":0,"width":"600","height":900})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowGeometryTest, NoFileOrAFolderIsNoGeometry) {
    testsupport::TempDir dir;
    EXPECT_FALSE(WindowGeometry::Load(dir.File("missing.json")));
    EXPECT_FALSE(WindowGeometry::Load(dir.Path()));
    // Save reports failure when the parent folder does not exist. The extra parentheses keep the
    // macro from splitting the braces at their commas.
    EXPECT_FALSE((WindowGeometry{0, 0, 600, 900, false}.Save(dir.Path() / "no-folder" / "w.json")));
}

}  // namespace
}  // namespace engine
