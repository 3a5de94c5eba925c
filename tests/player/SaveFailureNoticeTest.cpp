/*
 * Makes two kinds of broken preference store and checks that the player is told about each exactly
 * once while frames go on running. Present is a static hook that stands in for the real message;
 * it captures a local list, so each test clears it before that list goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/SaveFailureNotice.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using quillrun::SaveFailureNotice;

// A store whose header says a newer SQLite wrote it: it reads, and refuses every write.
void MakeReadOnlyStore(const std::string& path) {
    ASSERT_TRUE(engine::PrefsStore::Open(path));
    engine::PrefsStore::SetInt("BALANCE", 130);
    engine::PrefsStore::Close();
    std::string bytes;
    {
        // The inner block closes the input before the same path is opened again and truncated.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Byte 18 of an SQLite header is the write version of the file format. A value above 2 allows
    // reading only; the read version in byte 19 is left as it was.
    bytes[18] = 3;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SaveFailureNoticeTest, TellsThePlayerOnceWhileTheGameGoesOn) {
    testsupport::TempDir dir;
    MakeReadOnlyStore(dir.File("prefs.db"));
    std::vector<std::string> shown;
    SaveFailureNotice::Present() = [&shown](const std::string& key, const std::string&) { shown.push_back(key); };
    {
        engine::HeadlessHost host;
        engine::GameObject::Create("Services").AddComponent<SaveFailureNotice>();
        host.RunFrames(3);
        EXPECT_TRUE(shown.empty()) << "nothing failed yet";
        ASSERT_TRUE(engine::PrefsStore::Open(dir.File("prefs.db")));
        host.RunFrames(3);
        engine::PrefsStore::SetInt("BALANCE", 150);
        engine::PrefsStore::Save();
        host.RunFrames(3);
        // The new value is still served to the game although it could not be written.
        EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE"), 150);
    }
    SaveFailureNotice::Present() = nullptr;
    engine::PrefsStore::Close();
    EXPECT_EQ(shown, std::vector<std::string>{SaveFailureNotice::kMessageKey});
}

// A store cut inside a page: the values whose bytes were cut are counted and told once.
TEST(SaveFailureNoticeTest, TellsOnceHowManyValuesADamagedStoreLost) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    ASSERT_TRUE(engine::PrefsStore::Open(path));
    for (int i = 0; i < 200; ++i)
        engine::PrefsStore::SetString("level-" + std::to_string(i), std::string(150, 'x'));
    engine::PrefsStore::Close();
    // Rounds half the file down to whole pages and adds 1000 bytes: 10 pages of 4096 become 5 *
    // 4096 + 1000 = 21480, which ends inside the sixth.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4096 / 2 * 4096 + 1000);

    std::vector<std::pair<std::string, std::string>> shown;
    SaveFailureNotice::Present() = [&shown](const std::string& key, const std::string& argument) {
        shown.emplace_back(key, argument);
    };
    {
        engine::HeadlessHost host;
        engine::GameObject::Create("Services").AddComponent<SaveFailureNotice>();
        ASSERT_TRUE(engine::PrefsStore::Open(path));
        host.RunFrames(5);
    }
    SaveFailureNotice::Present() = nullptr;
    engine::PrefsStore::Close();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, SaveFailureNotice::kValuesLostKey);
    // How many values are lost depends on the page layout, so only a count above zero is required.
    EXPECT_GT(std::stoi(shown[0].second), 0);
}

}  // namespace
