// Damaged stores of 422 values: every value whose bytes are still whole on the disk comes back
// with its own value, none comes back altered, and the player hears once about what was lost.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/support/FaultVfs.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::PrefsStore;
using Value = PrefsStore::Value;
using Values = std::map<std::string, Value>;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// 402 texts of 20 to 400 bytes, as a player's level records are, and ten ints and ten floats.
const Values& Stored() {
    static const Values values = [] {
        Values v;
        for (int i = 0; i < 402; ++i) {
            char key[8];
            std::snprintf(key, sizeof key, "K%03d", i);
            std::string text = std::string(key) + ":";
            // The length runs from 20 to 399 bytes: i = 1 gives 57, i = 11 gives 20 + 407 % 380 =
            // 47. Each text starts with its own key, so one that comes back under the wrong key
            // counts as altered.
            while (text.size() < static_cast<size_t>(20 + (i * 37) % 380))
                text += static_cast<char>('a' + (text.size() * 7 + i) % 26);
            v[key] = text;
        }
        for (int i = 0; i < 10; ++i) {
            v["I" + std::to_string(i)] = i * 1000003 - 4000000;
            v["F" + std::to_string(i)] = static_cast<float>(i) * 0.37f - 1.5f;
        }
        return v;
    }();
    return values;
}

// Fills the process-wide store, so the first call must come before a test opens its own. Close
// comes before the read because SQLite moves the log into the database file when the last
// connection closes; read earlier, the file could lack the newest rows.
const std::string& StoreBytes() {
    static const std::string bytes = [] {
        testsupport::TempDir dir;
        auto path = dir.File("source.db");
        PrefsStore::Open(path);
        for (const auto& [key, value] : Stored()) {
            if (auto* i = std::get_if<int>(&value))
                PrefsStore::SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                PrefsStore::SetFloat(key, *f);
            else
                PrefsStore::SetString(key, std::get<std::string>(value));
        }
        PrefsStore::Close();
        return ReadBytes(path);
    }();
    return bytes;
}

// Turns over all eight bits, so the byte is certain to change: the 'S' that opens a SQLite file,
// 0x53, becomes 0xAC. It works on a copy, so the shared bytes stay whole.
std::string Flip(size_t at) {
    std::string bytes = StoreBytes();
    bytes[at] = static_cast<char>(~bytes[at]);
    return bytes;
}

constexpr size_t kPage = 4096;
// Rounds down to a whole number of pages: a file of 25 pages gives 25 / 2 = 12, so byte 49152.
size_t HalfWay() {
    return StoreBytes().size() / kPage / 2 * kPage;
}

// A text value reads whole when its key, its kind and all its bytes are still in the file.
bool Readable(const std::string& file, const std::string& key, const Value& value) {
    // An int or a float counts as readable without a search, so all twenty are demanded back in
    // every case. For a text the row must lie unbroken in the file: K000, the byte 2, then K000:
    // and the rest.
    auto* text = std::get_if<std::string>(&value);
    return !text || file.find(key + '\x02' + *text) != std::string::npos;
}

struct SalvageCase {
    const char* name;
    // A function rather than ready bytes, so that the store is built when the test runs and not
    // while the static table is set up.
    std::function<std::map<std::string, std::string>()> files;  // by suffix after the path
    bool fullDisk = false;
    bool readOnlyFolder = false;
    bool dropsValues = false;
};

const SalvageCase kCases[] = {
    {"ForeignLog",
     [] {
         return std::map<std::string, std::string>{{"", StoreBytes()},
                                                   {"-wal", testsupport::ForeignStoreLog()}};
     }},
    {"CutAtAPageBoundary",
     [] {
         return std::map<std::string, std::string>{{"", StoreBytes().substr(0, HalfWay())}};
     }},
    {"CutInsideAPage",
     [] {
         // The last 1000 bytes are the start of a page whose rest is gone. This cut must report
         // dropped values, while the one on the page boundary must report none.
         return std::map<std::string, std::string>{{"", StoreBytes().substr(0, HalfWay() + 1000)}};
     },
     false, false, true},
    {"HeaderByte0",
     [] {
         return std::map<std::string, std::string>{{"", Flip(0)}};
     }},
    {"HeaderByte16",
     [] {
         return std::map<std::string, std::string>{{"", Flip(16)}};
     }},
    {"HeaderByte21",
     [] {
         return std::map<std::string, std::string>{{"", Flip(21)}};
     }},
    {"HeaderByte47",
     [] {
         return std::map<std::string, std::string>{{"", Flip(47)}};
     }},
    {"FullDiskAtStart",
     [] {
         return std::map<std::string, std::string>{{"", StoreBytes()}};
     },
     true},
    {"ReadOnlyFolder",
     [] {
         return std::map<std::string, std::string>{{"", StoreBytes()}};
     },
     false, true},
};

// The child process sends this through a pipe as raw bytes, so it must stay free of strings,
// pointers and anything else that means nothing in another process.
struct Outcome {
    int recovered = 0;
    int altered = 0;  // keys back with another value, or keys never stored
    bool canSave = true;
    int saveNotices = 0;
    int droppedNotices = 0;
    int dropped = 0;
};

Outcome OpenAndCount(const std::string& path, const std::string& vfs) {
    Outcome out;
    PrefsStore::Open(path, vfs);
    for (const auto& entry : PrefsStore::Entries()) {
        auto it = Stored().find(entry.key);
        bool same = it != Stored().end() && it->second == entry.value;
        out.recovered += same ? 1 : 0;
        out.altered += same ? 0 : 1;
    }
    out.canSave = PrefsStore::CanSave();
    // Both notices are asked for twice: one that is not used up by the first asking counts as 2
    // and fails the checks for 1.
    for (int i = 0; i < 2; ++i) {
        out.saveNotices += PrefsStore::TakeSaveFailureNotice() ? 1 : 0;
        int dropped = PrefsStore::TakeDroppedValuesNotice();
        out.droppedNotices += dropped > 0 ? 1 : 0;
        out.dropped += dropped;
    }
    PrefsStore::Close();
    return out;
}

// The folder made read-only in a mount namespace of a child process, as a read-only card is.
// Empty when this machine does not allow it.
std::optional<Outcome> OpenInReadOnlyFolder(const std::string& dir, const std::string& path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // The order matters. The new namespace and the private setting keep these mounts from the
        // rest of the machine; the folder is bound onto itself to become a mount point of its own;
        // read-only then takes a remount, because a first bind ignores that flag.
        bool ok = unshare(CLONE_NEWNS) == 0 &&
                  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                  mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        Outcome out;
        if (ok)
            out = OpenAndCount(path, "");
        if (ok)
            ok = write(pipeFds[1], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
        // Leaves without the exit handlers and buffer flushes of the test program, which belong to
        // the parent.
        _exit(ok ? 0 : 1);
    }
    // With the parent's write end open, the read below would wait for ever when the child ends
    // without writing. Closed, it sees the end of the pipe and the case is skipped.
    close(pipeFds[1]);
    Outcome out;
    bool got = read(pipeFds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got)
        return std::nullopt;
    return out;
}

class PrefsStoreSalvageTest : public ::testing::TestWithParam<SalvageCase> {
protected:
    void TearDown() override { PrefsStore::Close(); }
    testsupport::TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_P(PrefsStoreSalvageTest, RecoversEveryValueThatStillReadsWhole) {
    const SalvageCase& c = GetParam();
    auto files = c.files();
    for (const auto& [suffix, bytes] : files)
        WriteBytes(path_ + suffix, bytes);
    int readable = 0;
    for (const auto& [key, value] : Stored())
        readable += Readable(files[""], key, value) ? 1 : 0;

    Outcome out;
    if (c.readOnlyFolder) {
        auto got = OpenInReadOnlyFolder(dir_.Path().string(), path_);
        if (!got)
            GTEST_SKIP() << "this machine cannot make a read-only folder (no mount namespace)";
        out = *got;
    } else {
        std::string vfs;
        if (c.fullDisk) {
            testsupport::FaultVfs::Install();
            testsupport::FaultVfs::FailFrom(0, true);
            vfs = testsupport::FaultVfs::kName;
        }
        out = OpenAndCount(path_, vfs);
    }
    std::printf("salvage %-20s recovered %3d of %3d readable (%zu stored), %d dropped\n", c.name,
                out.recovered, readable, Stored().size(), out.dropped);
    EXPECT_EQ(out.recovered, readable);
    EXPECT_EQ(out.altered, 0);
    // Without this floor a case with nothing readable would pass as 0 of 0. The twenty numbers
    // always count, so at least 81 texts must be whole.
    EXPECT_GT(readable, 100);
    if (c.dropsValues) {
        EXPECT_GT(out.dropped, 0);
        EXPECT_EQ(out.droppedNotices, 1) << "told once";
    } else {
        EXPECT_EQ(out.droppedNotices, 0);
    }
    if (c.fullDisk || c.readOnlyFolder) {
        EXPECT_FALSE(out.canSave);
        EXPECT_EQ(out.saveNotices, 1) << "progress that cannot be saved is told once";
        EXPECT_TRUE(ReadBytes(path_) == StoreBytes()) << "a store that takes no writes was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreSalvageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
