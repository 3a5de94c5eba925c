/*
 * Swaps the shared product for another one, checks that the data folder, application id and lock
 * file name all follow it, then restores the first product.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Product.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "engine/host/InstanceLock.hpp"

namespace {

// The engine takes every product name from the game: another product gets its own folder,
// variables, id and lock.
TEST(Product, NamesComeFromTheGame) {
    // Kept to be set again at the end, since Set changes what later code sees through Current.
    const engine::Product game = engine::Product::Current();
    engine::Product::Set({"Other", "org.other.app", "other", "OTHER", ""});
    // Both products' variables are present at once, so the answer shows which prefix was looked
    // up.
    const std::map<std::string, std::string> env = {
        {"QUILLRUN_DATA_DIR", "/quillrun/data"}, {"OTHER_DATA_DIR", "/other/data"}, {"HOME", "/home/p"}};
    auto lookup = [&env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(engine::DesktopDevice::ResolveDataDirectory("", lookup), "/other/data");
    // With only HOME known, the folder falls back to .local/share under it.
    auto noVariable = [](const char* name) -> std::optional<std::string> {
        return std::string(name) == "HOME" ? std::optional<std::string>("/home/p") : std::nullopt;
    };
    EXPECT_EQ(engine::DesktopDevice::ResolveDataDirectory("", noVariable), "/home/p/.local/share/other");
    EXPECT_EQ(engine::DesktopDevice("/tmp").ApplicationId(), "org.other.app");
    EXPECT_EQ(engine::InstanceLock::FileName(), "other.lock");
    engine::Product::Set(game);
    EXPECT_EQ(engine::DesktopDevice::ResolveDataDirectory("", lookup), "/quillrun/data");
}

}  // namespace
