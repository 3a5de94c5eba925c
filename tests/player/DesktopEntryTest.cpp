/*
 * Reads the desktop entry from the source tree as plain key and value lines and checks that it
 * registers the link scheme and passes the link to the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The installed entry is how the desktop hands quillrun:// links to the game.
TEST(DesktopEntry, RegistersTheSchemeAndPassesTheLink) {
    std::ifstream in(std::filesystem::path(QUILLRUN_SOURCE_RESOURCES) / ".." / "deploy" / "quillrun.desktop");
    ASSERT_TRUE(in);
    std::map<std::string, std::string> keys;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    while (std::getline(in, line)) {
        // Splits at the first equals sign only, so a value may contain more of them.
        if (auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "quillrun %u");
    EXPECT_NE(keys["MimeType"].find("x-scheme-handler/quillrun;"), std::string::npos);
}

}  // namespace
