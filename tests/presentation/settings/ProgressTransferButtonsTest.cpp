/*
 * Drives the export and import buttons of the settings screen with simulated taps and compares the
 * preference store, the file and the messages afterwards. Progress() fills the store,
 * ExportDocument() turns it into the file's text, and a second Progress() then puts a different
 * game in the store before Import is tapped. The fixture replaces the static hooks for messages,
 * questions and restarts with ones that record into its members. It has to do so after registering
 * the components, which installs a restart hook of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "game/Application.hpp"
#include "game/GameComponents.hpp"
#include "player/Player.hpp"
#include "player/ProgressTransfer.hpp"
#include "presentation/settings/ProgressTransferButtons.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using engine::PrefsStore;

// One record serves for each unlocked level, so two stores made by Progress() differ only in their
// balance and in how many level keys they hold.
constexpr const char* kUnlocked = R"({"HighScore":900,"Unlocked":true,"BeatHighscoreCount":0})";

// The store of a player: a balance and the first `levels` levels unlocked.
void Progress(int balance, int levels) {
    // The tests call this twice, and the second store must not keep levels of the first: after
    // Progress(900, 6) and Progress(500, 4), level-4 and level-5 have to be gone.
    PrefsStore::DeleteAll();
    PrefsStore::SetInt("BALANCE", balance);
    // Keys count from zero, so 4 levels are level-0 to level-3.
    for (int i = 0; i < levels; ++i)
        PrefsStore::SetString("level-" + std::to_string(i), kUnlocked);
}

class ProgressTransferButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::Reset();
        Player::ResetStatics();
        ProgressTransferButtons::ResetStatics();
        ASSERT_TRUE(PrefsStore::Open(dir_.File("prefs.db")));
        auto& device = engine::FakeDevice::Install();
        device.SetDataDirectory(dir_.Path());
        // The folder has to exist first, since the tests write the import file with an ofstream,
        // which creates no directories.
        std::filesystem::create_directories(dir_.Path() / "Documents");
        device.SetDocumentsDirectory(dir_.Path() / "Documents");
        ProgressTransferButtons::Tell() = [this](const std::string& text) { told_.push_back(text); };
        // Keeps the callback instead of calling it, so a test can look at the store between the
        // question and the answer. Declining is simply never calling it.
        ProgressTransferButtons::AskFirst() = [this](const std::string& text, const std::string&,
                                                     std::function<void()> yes, const std::string&) {
            asked_.push_back(text);
            yes_ = std::move(yes);
        };
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        // After the composition root, which sets the application's restart.
        rootRestart_ = ProgressTransferButtons::AfterImport();
        // Counts the restarts, so a test can go on checking the store without asking the engine to
        // quit.
        ProgressTransferButtons::AfterImport() = [this] { ++restarts_; };
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Settings", R"({"objects": [
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
           "children": [{"name": "Settings", "template": "screens/Settings"}]}]})");
        // The scene finishes loading while the host runs, so the result is read only once the load
        // has completed; the bound keeps a stuck load from hanging the test.
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        ASSERT_TRUE(loaded.Result());
        Navigator::ResetStates({GameState::SETTINGS});
        host_.RunFor(500ms);
        buttons_ = engine::World::Current().FindObjectOfType<ProgressTransferButtons>();
        ASSERT_NE(buttons_, nullptr);
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are dropped before it is destroyed.
        ProgressTransferButtons::ResetStatics();
        Navigator::Reset();
        Player::ResetStatics();
        PrefsStore::Close();
        engine::Device::Reset();
    }
    // Press and release each get a frame of their own, and one more step follows before the test
    // looks at the result. The position is read once, so both events land on the same point even
    // if the button moves while pressed.
    void Tap(engine::Button& button) {
        auto at = button.transform().WorldPosition();
        host_.GetScreen().PointerDown(at);
        host_.Step();
        host_.GetScreen().PointerUp(at);
        host_.Step();
        host_.Step();
    }
    std::filesystem::path File() const {
        return dir_.Path() / "Documents" / ProgressTransferButtons::kFileName;
    }
    // Reads in binary so that line ends are compared exactly as written. A file that cannot be
    // opened gives an empty string.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Declared before the host, so the directory is removed after the host has been destroyed.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
    ProgressTransferButtons* buttons_ = nullptr;
    std::vector<std::string> told_;
    std::vector<std::string> asked_;
    // Empty until a question has been asked.
    std::function<void()> yes_;
    int restarts_ = 0;
    // The restart installed with the game components, kept so that one test can put it back.
    std::function<void()> rootRestart_;
};

TEST_F(ProgressTransferButtonsTest, ExportWritesTheDocumentToTheDocumentsFolderAndSaysWhere) {
    Progress(345, 3);
    Tap(*buttons_->ExportButton);
    ASSERT_TRUE(std::filesystem::exists(File()));
    // The document is exported a second time from the same store, so this also requires that two
    // exports of an unchanged store are identical.
    EXPECT_EQ(Read(File()), ProgressTransfer::ExportDocument());
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_NE(told_[0].find(File().parent_path().string()), std::string::npos) << told_[0];
}

TEST_F(ProgressTransferButtonsTest, TheApplicationStartsAgainOnAnImportedProgress) {
    Progress(900, 6);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tap reads it.
    std::ofstream(File(), std::ios::binary) << ProgressTransfer::ExportDocument();
    Progress(500, 4);
    // Puts the real restart back in place of the counter. It shows as a quit request with
    // kRestartExitCode. The file has more coins and more levels, 900 and 6 against 500 and 4, so
    // no question comes first.
    ProgressTransferButtons::AfterImport() = rootRestart_;
    Tap(*buttons_->ImportButton);
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 900);
    ASSERT_TRUE(host_.GetEngine().QuitRequested());
    EXPECT_EQ(host_.GetEngine().ExitCode(), kRestartExitCode);
}

// What the file holds against the store of the game importing it.
enum class Document { Better, FewerCoins, FewerLevels, Damaged, Newer, Missing };

// One row of the table: what the file is like, and what the import should do with it.
struct ImportCase {
    const char* name;
    Document document;
    bool asks;
    bool confirm;   // the answer to the question, when there is one
    bool replaced;  // the store holds the file's progress afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportButtonTest : public ProgressTransferButtonsTest,
                         public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportButtonTest, ChecksTheWholeFileAndAsksBeforeLosingCoinsOrLevels) {
    const ImportCase& c = GetParam();
    // The file's progress, then the progress of the game that imports it.
    const int fileCoins = c.document == Document::FewerCoins ? 100 : 900;
    // The importing game has 500 coins and 4 levels. A file with fewer coins holds 100 and 6, one
    // with fewer levels 900 and 2, so each question is caused by one loss alone.
    const int fileLevels = c.document == Document::FewerLevels ? 2 : 6;
    Progress(fileCoins, fileLevels);
    std::string text = ProgressTransfer::ExportDocument();
    // Swaps two digits and leaves the JSON well formed, so parsing alone cannot detect the damage.
    if (c.document == Document::Damaged)
        text.replace(text.find("900"), 3, "990");
    // The ordered variant keeps the keys in their order, so apart from layout only the version
    // differs, one above the version this build writes.
    if (c.document == Document::Newer) {
        auto doc = nlohmann::ordered_json::parse(text);
        doc["version"] = ProgressTransfer::kVersion + 1;
        text = doc.dump(2);
    }
    if (c.document != Document::Missing)
        std::ofstream(File(), std::ios::binary) << text;
    Progress(500, 4);
    const auto before = PrefsStore::Entries();

    Tap(*buttons_->ImportButton);
    EXPECT_EQ(asked_.size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 500) << "nothing changes before the answer";
        // Calling an empty std::function throws, so a missing callback has to stop the test here.
        ASSERT_TRUE(yes_);
        if (c.confirm)
            yes_();
    }
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), c.replaced ? fileCoins : 500);
    // An import replaces the levels and does not merge them. level-5 appears only from a file with
    // 6 levels, and level-3, which the importing game had, disappears when the file holds just 2.
    EXPECT_EQ(PrefsStore::HasKey("level-5"), c.replaced ? fileLevels > 5 : false);
    EXPECT_EQ(PrefsStore::HasKey("level-3"), c.replaced ? fileLevels > 3 : true);
    if (!c.replaced)
        EXPECT_EQ(PrefsStore::Entries().size(), before.size());
    EXPECT_EQ(restarts_, c.replaced ? 1 : 0) << "the game starts again on an imported progress";
    // A refusal is told; a question or an import is not followed by a message.
    EXPECT_EQ(told_.size(), c.replaced || c.asks ? 0u : 1u);
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportButtonTest,
    ::testing::Values(ImportCase{"more_coins_and_levels", Document::Better, false, false, true},
                      ImportCase{"fewer_coins_confirmed", Document::FewerCoins, true, true, true},
                      ImportCase{"fewer_coins_declined", Document::FewerCoins, true, false, false},
                      ImportCase{"fewer_levels_confirmed", Document::FewerLevels, true, true, true},
                      ImportCase{"fewer_levels_declined", Document::FewerLevels, true, false, false},
                      ImportCase{"damaged", Document::Damaged, false, false, false},
                      ImportCase{"newer_version", Document::Newer, false, false, false},
                      ImportCase{"no_file", Document::Missing, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing
