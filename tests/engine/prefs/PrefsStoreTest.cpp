/*
 * Checks that preferences survive closing, damage, read-only files and a disk that refuses writes.
 * The store is one process-wide object, so a test opens it on a path in its own temporary folder
 * and the fixture closes it afterwards. Values go in through the setters and are read back after a
 * reopen, which proves they came from the file; a separate SQLite connection shows what is
 * committed while the store is still open. The damage cases lay prepared files at the path before
 * opening, and the fault cases open the store through a file layer that fails on demand.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/support/FaultVfs.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::Log;
using engine::PrefsStore;
using Value = std::variant<int, float, std::string>;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Store(const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int>(&value))
        PrefsStore::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value))
        PrefsStore::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value))
        PrefsStore::SetString(key, *s);
}

// Reads the key as every kind: only the kind it holds may answer, the others give
// their defaults.
void ExpectHolds(const std::string& key, const Value& value) {
    // The defaults -1, -1.0f and "-" stand for no answer, so a value under test must differ from
    // them or a wrong kind would go unseen. A key holding 41 must give 41 as an int, -1.0f as a
    // float and "-" as a string.
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(PrefsStore::HasKey(key));
    if (auto* i = std::get_if<int>(&value)) {
        EXPECT_EQ(PrefsStore::GetInt(key, -1), *i);
    } else {
        EXPECT_EQ(PrefsStore::GetInt(key, -1), -1);
    }
    if (auto* f = std::get_if<float>(&value)) {
        float got = PrefsStore::GetFloat(key, -1.0f);
        // NaN is unequal even to itself, so a plain comparison would fail on a value that came
        // back correctly.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, *f);
            // -0.0f == 0.0f is true, so only the sign bit shows whether a negative zero kept its
            // sign.
            EXPECT_EQ(std::signbit(got), std::signbit(*f));
        }
    } else {
        EXPECT_EQ(PrefsStore::GetFloat(key, -1.0f), -1.0f);
    }
    if (auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(PrefsStore::GetString(key, "-"), *s);
    } else {
        EXPECT_EQ(PrefsStore::GetString(key, "-"), "-");
    }
}

// Reads through a connection of its own, so it sees what is committed and not what the store holds
// in memory. The first column of each row is appended with nothing between rows, so queries should
// give one row; a failed open or statement gives an empty string.
std::string Query(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* text, int, char** values, char**) {
                *static_cast<std::string*>(text) += values[0] ? values[0] : "NULL";
                return 0;
            },
            &out, nullptr);
    }
    // Runs after a failed open too, since SQLite can hand back a handle that still has to be
    // released.
    sqlite3_close(db);
    return out;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void TearDown() override { PrefsStore::Close(); }

    // A failed ASSERT here leaves only this function; the calling test goes on with a store that
    // did not open.
    void Reopen() {
        PrefsStore::Close();
        ASSERT_TRUE(PrefsStore::Open(path_));
    }

    testsupport::TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveReopening) {
    // Strings with a nul inside are given their length, 12 for both, because the constructor would
    // otherwise stop at the nul and the case would test just "before" or "key". The key that looks
    // like SQL must be stored as plain data.
    const std::pair<std::string, Value> cases[] = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"float.half", 0.5f},
        {"float.negative-zero", -0.0f},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("Tr\xc3\xa8s bien \xf0\x9f\x83\x8f")},
        {"string.embedded-nul", std::string("before\0after", 12)},
        {"string.long", std::string(200000, 'q')},
        {"", std::string("the empty key")},
        {std::string("key\0with nul", 12), 12},
        {"'; DROP TABLE prefs; --", 1},
    };
    ASSERT_TRUE(PrefsStore::Open(path_));
    for (const auto& [key, value] : cases)
        Store(key, value);
    Reopen();
    for (const auto& [key, value] : cases)
        ExpectHolds(key, value);
    EXPECT_FALSE(PrefsStore::HasKey("never.set"));
    EXPECT_EQ(PrefsStore::GetString("never.set", "fallback"), "fallback");
    EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
}

TEST_F(PrefsStoreTest, WritingAnotherKindReplacesTheKey) {
    // Three kinds written over three kinds make nine keys, a kind over itself included: key1 is
    // the int replaced by the float, key5 the float replaced by the text.
    const Value kinds[] = {41, 2.5f, std::string("text")};
    ASSERT_TRUE(PrefsStore::Open(path_));
    int n = 0;
    for (const auto& first : kinds) {
        for (const auto& second : kinds) {
            std::string key = "key" + std::to_string(n++);
            Store(key, first);
            Store(key, second);
            ExpectHolds(key, second);
        }
    }
    Reopen();
    // Counts through the keys again in the order they were written. The outer loop only repeats
    // the round: what the key held first no longer matters, just the second value.
    n = 0;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        for (const auto& second : kinds)
            ExpectHolds("key" + std::to_string(n++), second);
    }
}

TEST_F(PrefsStoreTest, DeletionsAreDurable) {
    ASSERT_TRUE(PrefsStore::Open(path_));
    PrefsStore::SetInt("kept", 1);
    PrefsStore::SetString("gone", "x");
    PrefsStore::DeleteKey("gone");
    // Deleting a key that was never set must do no harm to the others.
    PrefsStore::DeleteKey("never.there");
    Reopen();
    EXPECT_TRUE(PrefsStore::HasKey("kept"));
    EXPECT_FALSE(PrefsStore::HasKey("gone"));

    PrefsStore::DeleteAll();
    // Written after the wipe, so it shows that DeleteAll clears what came before it and does not
    // swallow later writes.
    PrefsStore::SetInt("after", 2);
    Reopen();
    EXPECT_FALSE(PrefsStore::HasKey("kept"));
    EXPECT_EQ(PrefsStore::GetInt("after"), 2);
}

// Every write is committed as it returns: a second reader sees it while the store is still
// open, with no Save and no Close.
TEST_F(PrefsStoreTest, WriteIsCommittedWhenItReturns) {
    ASSERT_TRUE(PrefsStore::Open(path_));
    PrefsStore::SetInt("score", 17);
    EXPECT_EQ(Query(path_, "SELECT value FROM prefs WHERE key = 'score'"), "17");
    EXPECT_EQ(Query(path_, "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsStoreTest, ClosedOrUnopenableStoreRunsInMemory) {
    ASSERT_TRUE(PrefsStore::Open(path_));
    PrefsStore::SetInt("on.disk", 1);
    PrefsStore::Close();
    EXPECT_FALSE(PrefsStore::IsOpen());
    // Closing also empties the memory: a value of the closed file must not show through in the
    // store that runs without one.
    EXPECT_FALSE(PrefsStore::HasKey("on.disk"));
    PrefsStore::SetInt("in.memory", 2);
    EXPECT_EQ(PrefsStore::GetInt("in.memory"), 2);

    // A regular file where the folder should be: nothing can be created there.
    testsupport::WriteFile(dir_.Path() / "blocked", "x");
    EXPECT_FALSE(PrefsStore::Open(dir_.File("blocked") + "/prefs.db"));
    EXPECT_FALSE(PrefsStore::IsOpen());
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "PrefsStore: cannot open"));
    EXPECT_TRUE(PrefsStore::KeptAsideFiles().empty());
    PrefsStore::SetString("still", "works");
    EXPECT_EQ(PrefsStore::GetString("still"), "works");
    EXPECT_EQ(ReadBytes(dir_.File("blocked")), "x");

    ASSERT_TRUE(PrefsStore::Open(path_));
    EXPECT_EQ(PrefsStore::GetInt("on.disk"), 1);
    // Values set while no file was open stay behind; opening a store does not merge them into it.
    EXPECT_FALSE(PrefsStore::HasKey("in.memory"));
}

// ---- damaged files ----

// A store with enough rows to span many pages, made once.
const std::string& GoodStoreBytes() {
    // Sixty rows of 900 bytes are 54000 bytes, so at least 14 pages of 4096. The process-wide
    // store is opened and closed to make them, so this must run before a test opens its own.
    static const std::string bytes = [] {
        testsupport::TempDir dir;
        auto path = dir.File("source.db");
        PrefsStore::Open(path);
        for (int i = 0; i < 60; ++i)
            PrefsStore::SetString("row" + std::to_string(i), std::string(900, 'r'));
        PrefsStore::Close();
        return ReadBytes(path);
    }();
    return bytes;
}

// A sound SQLite file that some other program keeps at our path.
std::string ForeignDatabaseBytes() {
    testsupport::TempDir dir;
    auto path = dir.File("other.db");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The table has the name the store uses but two columns where the store has three, so finding
    // a table called prefs is not enough to take the file for a store. Its 'foreign' row must not
    // turn up as a key.
    sqlite3_exec(db, "CREATE TABLE prefs (name, data); INSERT INTO prefs VALUES ('foreign', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(path);
}

// A store whose only fault is pages on no list ("Page N is never used"): every key reads.
std::string NeverUsedPagesBytes() {
    testsupport::TempDir dir;
    auto path = dir.File("unused.db");
    PrefsStore::Open(path);
    for (int i = 0; i < 60; ++i)
        PrefsStore::SetString("row" + std::to_string(i), std::string(900, 'r'));
    PrefsStore::Close();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Leaving the write-ahead mode puts the changes in the database file itself. Twenty blobs of
    // 3000 bytes fit one to a page of 4096, and dropping their table puts those pages on the free
    // list.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; CREATE TABLE junk (a);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                 "INSERT INTO junk SELECT zeroblob(3000) FROM n; DROP TABLE junk;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(path);
    // Forget the free list: its pages now belong to nothing.
    std::fill(bytes.begin() + 32, bytes.begin() + 40, '\0');
    return bytes;
}

// The same store with newer rows still only in its write-ahead log, as a crash leaves it.
std::map<std::string, std::string> NeverUsedPagesWithLog() {
    testsupport::TempDir dir;
    auto path = dir.File("logged.db");
    WriteBytes(path, NeverUsedPagesBytes());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Automatic checkpoints are off so that the new row stays in the log and does not move into
    // the database file.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                 "INSERT INTO prefs VALUES ('logged', 0, 77);",
                 nullptr, nullptr, nullptr);
    // Both files are read while the connection is open. Closing it would move the row into the
    // database and delete the log, and the case would lose what it is about.
    std::map<std::string, std::string> files{{"", ReadBytes(path)}, {"-wal", ReadBytes(path + "-wal")}};
    sqlite3_close(db);
    return files;
}

// Takes the bytes by value, so the shared good store is not changed. The range is not checked:
// from + count must stay within the file. Flipping two bytes at 16 turns the page size 0x1000 into
// 0xEFFF, which is no power of two.
std::string Flipped(std::string bytes, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    return bytes;
}

struct DamageCase {
    const char* name;
    // Files to lay down, by suffix after the store's path ("" is the database itself).
    std::function<std::map<std::string, std::string>()> files;
    bool damaged;  // false: treated as a new store, nothing to keep aside
    // Keys every row of the store and its log must come back with; the others may come
    // back only with their own value.
    bool salvagesAll = false;
};

const size_t kPage = 4096;

const DamageCase kDamageCases[] = {
    {"Empty",
     [] {
         // SQLite takes a file of no bytes for a new database, so this must open without an error
         // and leave nothing aside.
         return std::map<std::string, std::string>{{"", ""}};
     },
     false},
    {"CutInTheMiddleOfAPage",
     [] {
         auto& good = GoodStoreBytes();
         return std::map<std::string, std::string>{
             {"", good.substr(0, (good.size() / kPage / 2) * kPage + 1000)}};
     },
     true},
    {"FlippedMagic",
     [] {
         return std::map<std::string, std::string>{{"", Flipped(GoodStoreBytes(), 0, 6)}};
     },
     true},
    {"FlippedPageSize",
     [] {
         return std::map<std::string, std::string>{{"", Flipped(GoodStoreBytes(), 16, 2)}};
     },
     true},
    {"FlippedFormatVersions",
     [] {
         // Bytes 18 and 19 are the write and read versions. With both unknown SQLite refuses even
         // to read the file, unlike the read-only case further down, which changes byte 18 alone.
         return std::map<std::string, std::string>{{"", Flipped(GoodStoreBytes(), 18, 2)}};
     },
     true},
    {"FlippedTablePage",
     [] {
         // Page three starts at byte 8192, and its first bytes describe how its rows are laid out.
         // The file header stays whole, so the fault shows only when that page is read.
         return std::map<std::string, std::string>{{"", Flipped(GoodStoreBytes(), 2 * kPage, 16)}};
     },
     true},
    {"AllSpaces",
     [] {
         return std::map<std::string, std::string>{{"", std::string(3 * kPage, ' ')}};
     },
     true},
    {"StrayWalWithoutDatabase",
     [] {
         // No database is laid down at all, so exactly one file, the log, is expected aside.
         return std::map<std::string, std::string>{{"-wal", testsupport::ForeignStoreLog()}};
     },
     true},
    {"StrayWalBesideEmptyDatabase",
     [] {
         // The empty database would pass as new on its own. With a log beside it the pair counts
         // as damaged, and both files must be kept.
         return std::map<std::string, std::string>{{"", ""}, {"-wal", testsupport::ForeignStoreLog()}};
     },
     true},
    {"ForeignDatabase",
     [] {
         return std::map<std::string, std::string>{{"", ForeignDatabaseBytes()}};
     },
     true},
    {"CutInsideTheHeader",
     [] {
         return std::map<std::string, std::string>{{"", GoodStoreBytes().substr(0, 50)}};
     },
     true},
    {"StrayWalAndShmBesideCutFirstPage",
     [] {
         // The 100-byte file header is whole, but the first page stops at byte 2000 of 4096. All
         // three files must be kept, the shared-memory file included.
         return std::map<std::string, std::string>{{"", GoodStoreBytes().substr(0, 2000)},
                                                   {"-wal", testsupport::ForeignStoreLog()},
                                                   {"-shm", std::string(32768, '\0')}};
     },
     true},
    {"PagesNeverUsed",
     [] {
         return std::map<std::string, std::string>{{"", NeverUsedPagesBytes()}};
     },
     true, true},
    {"PagesNeverUsedWithNewerRowsInTheLog", NeverUsedPagesWithLog, true, true},
};

// GoogleTest finds this through the argument's namespace and prints the name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PrefsStoreDamageTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, OpensToAWorkingStoreAndKeepsTheDamagedFilesAside) {
    // Made before the store is opened, because several of these functions open and close the same
    // process-wide store.
    auto files = GetParam().files();
    for (const auto& [suffix, bytes] : files)
        WriteBytes(path_ + suffix, bytes);

    ASSERT_TRUE(PrefsStore::Open(path_));
    EXPECT_TRUE(PrefsStore::IsOpen());
    EXPECT_FALSE(PrefsStore::HasKey("foreign"));
    // What was still readable is salvaged, each key with its own value.
    for (int i = 0; i < 60; ++i) {
        std::string key = "row" + std::to_string(i);
        if (GetParam().salvagesAll)
            EXPECT_TRUE(PrefsStore::HasKey(key)) << key;
        // A row may be missing in the other cases, but one that is there must hold its own value.
        if (PrefsStore::HasKey(key))
            EXPECT_EQ(PrefsStore::GetString(key), std::string(900, 'r')) << key;
    }
    if (files.count("-wal") && GetParam().salvagesAll)
        EXPECT_EQ(PrefsStore::GetInt("logged"), 77);

    const auto& kept = PrefsStore::KeptAsideFiles();
    if (GetParam().damaged) {
        ASSERT_EQ(kept.size(), files.size());
        auto errors = Log::Lines(Log::Level::Error);
        // One line for the whole event, however many files were moved; further down it must name
        // every one of them.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("PrefsStore: ", 0), 0u) << errors[0];
        for (const auto& [suffix, bytes] : files) {
            std::string original = path_ + suffix;
            // The suffix comes before the mark, as in prefs.db-wal.damaged-, so looking for
            // prefs.db.damaged- cannot find the log's copy by mistake.
            auto it = std::find_if(kept.begin(), kept.end(), [&](const std::string& k) {
                return k.rfind(original + ".damaged-", 0) == 0;
            });
            ASSERT_NE(it, kept.end()) << original << " was not kept aside";
            // Compared without printing: the bytes are binary and long.
            EXPECT_TRUE(ReadBytes(*it) == bytes) << *it << " differs from the damaged file";
            EXPECT_NE(errors[0].find(*it), std::string::npos) << errors[0];
        }
    } else {
        EXPECT_TRUE(kept.empty());
        EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
    }

    // Cases differ in whether this row can be saved, so its state is noted now and must be the
    // same after reopening. A row salvaged into memory alone would be gone by then.
    const bool row1 = PrefsStore::HasKey("row1");
    PrefsStore::SetInt("after", 9);
    PrefsStore::SetString("text", "ok");
    // Clears the report of the first opening, so the checks at the end see only what the second
    // one logs.
    Log::Reset();
    Reopen();
    EXPECT_EQ(PrefsStore::HasKey("row1"), row1);
    EXPECT_EQ(PrefsStore::GetInt("after"), 9);
    EXPECT_EQ(PrefsStore::GetString("text"), "ok");
    EXPECT_TRUE(PrefsStore::KeptAsideFiles().empty());
    EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged store met twice in the same second must not overwrite the first kept copy.
TEST_F(PrefsStoreTest, SecondDamageKeepsTheFirstCopy) {
    WriteBytes(path_, "first damage, not a database at all");
    ASSERT_TRUE(PrefsStore::Open(path_));
    // The store must let go of its files before the test writes new bytes over them.
    PrefsStore::Close();
    WriteBytes(path_, "second damage, not a database either");
    ASSERT_TRUE(PrefsStore::Open(path_));

    int copies = 0;
    std::set<std::string> contents;
    // Copies are counted by name and by content: two names with the same bytes would leave one
    // entry in the set and show that the first damage was lost.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            ++copies;
            contents.insert(ReadBytes(entry.path().string()));
        }
    }
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(contents.size(), 2u);
}

// ---- stores that take no writes ----

struct ReadOnlyCase {
    const char* name;
    std::function<void(const std::string& path)> makeReadOnly;
    bool needsNonRoot;  // file modes do not stop root
};

const ReadOnlyCase kReadOnlyCases[] = {
    {"FileMode444",
     [](const std::string& path) { std::filesystem::permissions(path, std::filesystem::perms(0444)); }, true},
    {"NewerWriteVersion",
     [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         // Byte 19, the read version, stays as it was, so the values can still be read.
         bytes[18] = 3;  // a write version this SQLite does not know: it may only read
         WriteBytes(path, bytes);
     },
     false},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreReadOnlyTest : public PrefsStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(PrefsStoreReadOnlyTest, IsSeenAtOpenAndKeepsItsValuesAndTheNewOnes) {
    if (GetParam().needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "root writes through file modes";
    ASSERT_TRUE(PrefsStore::Open(path_));
    PrefsStore::SetInt("BALANCE", 130);
    PrefsStore::Close();
    GetParam().makeReadOnly(path_);
    // Taken after the file was made read-only, since one of the cases edits the bytes to do that;
    // an earlier copy would differ at byte 18.
    const std::string before = ReadBytes(path_);

    ASSERT_TRUE(PrefsStore::Open(path_));
    EXPECT_FALSE(PrefsStore::CanSave());
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "read-only"));
    EXPECT_TRUE(PrefsStore::TakeSaveFailureNotice());
    EXPECT_FALSE(PrefsStore::TakeSaveFailureNotice());
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 130);
    EXPECT_TRUE(PrefsStore::KeptAsideFiles().empty());

    PrefsStore::SetInt("BALANCE", 150);
    PrefsStore::Save();
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 150);
    // Save has tried and failed, yet the key is still counted once and its new value stays
    // readable from memory.
    EXPECT_EQ(PrefsStore::PendingWrites(), 1u);
    EXPECT_FALSE(PrefsStore::TakeSaveFailureNotice());
    PrefsStore::Close();
    EXPECT_TRUE(ReadBytes(path_) == before) << "a read-only store was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreReadOnlyTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- writes the disk refuses ----

class PrefsStoreFaultTest : public PrefsStoreTest {
protected:
    void SetUp() override {
        testsupport::FaultVfs::Install();
        ASSERT_TRUE(PrefsStore::Open(path_, testsupport::FaultVfs::kName));
    }
    // Faults are healed after Close, so any still set apply to the closing as well, and before
    // Open, so the reopening itself cannot fail on them.
    void ReopenOnFaults() {
        PrefsStore::Close();
        testsupport::FaultVfs::Heal();
        ASSERT_TRUE(PrefsStore::Open(path_, testsupport::FaultVfs::kName));
    }
};

// A win is a level record and coins: one commit, so the disk filling up cannot split them.
TEST_F(PrefsStoreFaultTest, TransactionReachesTheDiskInOneCommit) {
    auto before = testsupport::FaultVfs::Syncs();
    {
        PrefsStore::Transaction win;
        PrefsStore::SetString("level-0", R"({"HighScore":900})");
        {
            PrefsStore::Transaction nested;
            PrefsStore::SetInt("BALANCE", 130);
        }
        // The inner transaction has ended here, but only the end of the outer one may commit.
        EXPECT_EQ(testsupport::FaultVfs::Syncs(), before) << "stored before the transaction ended";
        EXPECT_EQ(PrefsStore::PendingWrites(), 2u);
    }
    EXPECT_EQ(testsupport::FaultVfs::Syncs(), before + 1);
    EXPECT_EQ(PrefsStore::PendingWrites(), 0u);
    ReopenOnFaults();
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 130);
}

struct FullDiskCase {
    const char* name;
    int failFrom;  // the write, sync or truncate of the commit that fails first
};

class PrefsStoreFullDiskTest : public PrefsStoreFaultTest,
                               public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(PrefsStoreFullDiskTest, FailedWriteIsToldOnceKeptAndStoredLater) {
    // Stored while the disk still works. This 120 is what the file must go on holding when the win
    // fails.
    PrefsStore::SetInt("BALANCE", 120);
    testsupport::FaultVfs::FailFrom(GetParam().failFrom, true);
    {
        PrefsStore::Transaction win;
        PrefsStore::SetString("level-1", R"({"HighScore":700})");
        PrefsStore::SetInt("BALANCE", 130);
    }
    EXPECT_FALSE(PrefsStore::CanSave());
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 130);
    EXPECT_EQ(PrefsStore::PendingWrites(), 2u);
    EXPECT_TRUE(PrefsStore::TakeSaveFailureNotice());
    PrefsStore::SetInt("IS_USING_SOUND", 0);
    PrefsStore::Save();
    EXPECT_FALSE(PrefsStore::TakeSaveFailureNotice()) << "the player is told once";
    EXPECT_EQ(Log::Lines(Log::Level::Error).size(), 1u);

    // Nothing of the win is on disk, not half of it.
    EXPECT_EQ(Query(path_, "SELECT count(*) FROM prefs WHERE key = 'level-1'"), "0");
    EXPECT_EQ(Query(path_, "SELECT value FROM prefs WHERE key = 'BALANCE'"), "120");

    testsupport::FaultVfs::Heal();
    PrefsStore::Save();
    EXPECT_TRUE(PrefsStore::CanSave());
    EXPECT_EQ(PrefsStore::PendingWrites(), 0u);
    ReopenOnFaults();
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 130);
    EXPECT_EQ(PrefsStore::GetString("level-1"), R"({"HighScore":700})");
    // The default is 1, so a 0 can only come from the value that was set while the disk was full.
    EXPECT_EQ(PrefsStore::GetInt("IS_USING_SOUND", 1), 0);
}

// The commit is broken at its first, second and third operation in turn, and each time the file
// must keep the old values.
const FullDiskCase kFullDiskCases[] = {{"FirstWrite", 0}, {"SecondWrite", 1}, {"CommitSync", 2}};

INSTANTIATE_TEST_SUITE_P(Moments, PrefsStoreFullDiskTest, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The threadsafe style runs the program afresh for the dying child, so threads of this process
// cannot disturb it. The first call comes from the child's main thread and the second from
// another, and the message must appear on the error stream.
TEST(PrefsStoreDeathTest, UseFromAnotherThreadStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Log::SetEcho(true);
            PrefsStore::SetInt("key", 1);
            std::thread([] { PrefsStore::GetInt("key"); }).join();
        },
        "main-thread only");
}

}  // namespace
