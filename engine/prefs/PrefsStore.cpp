#include "engine/prefs/PrefsStore.hpp"

#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/detail/StorePages.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

// In a browser the file lives in the page's memory. After every commit the log is folded
// into the file and the page keeps a copy of the file before the write returns (in the
// browser's synchronous storage, which outlives the tab) and then copies it to IndexedDB.
void Committed([[maybe_unused]] sqlite3* db) {
#if defined(__EMSCRIPTEN__)
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    EM_ASM({
        if (Module["quillrunPersist"])
            Module["quillrunPersist"]();
    });
#endif
}

namespace fs = std::filesystem;

// Stored in the kind column; values are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;
// A value's variant index is what the kind column stores.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Int), Value>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Float), Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::String), Value>, std::string>);

// Lets the cache be searched with a string_view, so a read allocates nothing.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// The files SQLite keeps for one database; all of them go aside together.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Writes not on disk yet, by key; an empty value is a deletion.
using Pending = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

struct State {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Cache cache;
    Pending pending;
    bool pendingClear = false;  // a DeleteAll not on disk yet, before the pending writes
    int depth = 0;              // open Transactions
    bool failing = false;       // the last attempt to store failed
    bool noticePending = false;
    bool noticeGiven = false;
    int dropped = 0;  // values the last Open found damaged and could not keep, until told
    std::string path;
    std::string vfs;
    std::vector<std::string> keptAside;
    std::thread::id owner;
};

State& S() {
    static State state;
    return state;
}

void CheckThread() {
    auto& s = S();
    if (s.owner == std::thread::id{})
        s.owner = std::this_thread::get_id();
    ENGINE_ASSERT(s.owner == std::this_thread::get_id(),
                  "PrefsStore is main-thread only; hand values to the main thread before storing them");
}

// Why an open attempt failed: a damaged file is kept aside and replaced, anything else
// (locked, unwritable, no space, an error we cannot place) leaves the files alone and
// runs in memory.
enum class OpenResult { Ok, Damaged, Unavailable };

struct Attempt {
    OpenResult result = OpenResult::Ok;
    std::string reason;
    // The fault was seen in the files before SQLite read them (a stray or foreign log):
    // salvage then reads the database alone.
    bool beforeOpen = false;
};

bool IsDamageCode(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

Attempt Fail(sqlite3* db, int code, std::string_view step) {
    Attempt attempt;
    attempt.result = IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    attempt.reason = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return attempt;
}

void FinalizeAll(State& s) {
    sqlite3_finalize(s.put);
    sqlite3_finalize(s.remove);
    sqlite3_finalize(s.removeAll);
    s.put = s.remove = s.removeAll = nullptr;
    if (s.db)
        sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Checks that SQLite would otherwise get wrong. It replays a write-ahead log onto whatever
// database file it finds, so a log beside no database, or beside one cut inside its first
// page, would bring back rows of a store that is not there. WAL mode writes the first page
// before any log exists, so neither case can come from a crash.
Attempt CheckFilesFirst(const std::string& path);

Attempt CheckFiles(const std::string& path) {
    Attempt attempt = CheckFilesFirst(path);
    attempt.beforeOpen = attempt.result == OpenResult::Damaged;
    return attempt;
}

Attempt CheckFilesFirst(const std::string& path) {
    std::error_code ec;
    bool hasWal = fs::exists(path + "-wal", ec);
    auto size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec)
        return {OpenResult::Unavailable, "cannot read the file: " + ec.message()};
    if (size == 0) {
        if (hasWal)
            return {OpenResult::Damaged, "write-ahead log without a database"};
        return {};
    }
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminator
    constexpr size_t kHeader = 100;
    unsigned char header[kHeader] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {OpenResult::Unavailable, "cannot read the file"};
    in.read(reinterpret_cast<char*>(header), kHeader);
    if (!std::equal(kMagic, kMagic + sizeof(kMagic), header)) {
        return {OpenResult::Damaged, "not an SQLite database"};
    }
    if (in.gcount() != static_cast<std::streamsize>(kHeader))
        return {OpenResult::Damaged, "cut inside its header"};
    unsigned pageSize = header[16] << 8 | header[17];
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return {OpenResult::Damaged, fmt::format("bad page size {}", pageSize)};
    }
    if (size < pageSize)
        return {OpenResult::Damaged, "cut inside its first page"};
    return {};
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-column pragma and gives its rows joined by "; ".
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    out.clear();
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!out.empty())
            out += "; ";
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out += text ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A null pointer would bind SQL NULL; an empty view must stay an empty text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool ReadRow(sqlite3_stmt* stmt, Cache& cache) {
    std::string key = ColumnBytes(stmt, 0);
    int kind = sqlite3_column_int(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
        auto v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        cache.insert_or_assign(std::move(key), static_cast<int>(v));
    } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
        // SQLite stores NaN as NULL.
        float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                      : static_cast<float>(sqlite3_column_double(stmt, 2));
        cache.insert_or_assign(std::move(key), v);
    } else if (kind == static_cast<int>(Kind::String) && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        cache.insert_or_assign(std::move(key), ColumnBytes(stmt, 2));
    } else {
        Log::Errorf("PrefsStore: key '{}' holds an unknown kind {} (type {}); ignored", key, kind, type);
    }
    return true;
}

Attempt Load(sqlite3* db, const std::string& path, Cache& cache) {
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &load, nullptr);
    int dropped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(load)) == SQLITE_ROW) {
        if (!ReadRow(load, cache))
            ++dropped;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE)
        return Fail(db, rc, "load");
    if (dropped > 0)
        Log::Errorf("PrefsStore: {} value(s) out of range in {}; ignored", dropped, path);
    return {};
}

// A read-only store still gives the player's values; its writes wait in memory.
Attempt LoadReadOnly(State& s, sqlite3* db, const std::string& path) {
    Cache cache;
    std::string tables;
    if (int rc = PragmaText(db, "SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK)
        return Fail(db, rc, "schema");
    if (tables != "0") {
        if (auto loaded = Load(db, path, cache); loaded.result != OpenResult::Ok)
            return loaded;
    }
    s.cache = std::move(cache);
    return {};
}

// Opens the file only to read it; false when even that fails or it holds no store.
bool OpenReadOnly(State& s, const std::string& path, const std::string& vfs) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0)
        return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs.empty() ? nullptr : vfs.c_str());
    std::string check;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 500);
        rc = PragmaText(db, "PRAGMA quick_check", check);
    }
    if (rc == SQLITE_OK && check == "ok" && LoadReadOnly(s, db, path).result == OpenResult::Ok) {
        s.db = db;
        return true;
    }
    sqlite3_close_v2(db);
    return false;
}

Attempt TryOpen(State& s, const std::string& path, const std::string& vfs, bool& readOnly) {
    readOnly = false;
    if (auto check = CheckFiles(path); check.result != OpenResult::Ok)
        return check;

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfs.empty() ? nullptr : vfs.c_str());
    s.db = db;
    if (rc != SQLITE_OK)
        return Fail(db, rc, "open");
    sqlite3_extended_result_codes(db, 1);
    // Another instance writing the same store: wait a little, never steal its files.
    sqlite3_busy_timeout(db, 500);

    // Everything is read and checked before the first write, so a file that turns out not
    // to be a store is kept aside exactly as it was found.
    std::string check;
    if ((rc = PragmaText(db, "PRAGMA quick_check", check)) != SQLITE_OK)
        return Fail(db, rc, "quick check");
    if (check != "ok")
        return {OpenResult::Damaged, "quick check: " + check.substr(0, 200)};
    std::string tables;
    if ((rc = PragmaText(db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
        return Fail(db, rc, "schema");
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK)
            return {OpenResult::Damaged, fmt::format("not a store: {}", sqlite3_errmsg(db))};
    }

    // A file that only reads (mode 444, a newer write version in its header) opens without
    // complaint and then refuses every write: ask for a write lock now, before anything else.
    // A newer write version passes the lock and fails at the first change of a page: make
    // one, then roll it back.
    bool writable = Exec(db, "BEGIN IMMEDIATE") == SQLITE_OK &&
                    Exec(db, "CREATE TABLE write_probe (x)") == SQLITE_OK;
    int code = sqlite3_extended_errcode(db);
    if (sqlite3_get_autocommit(db) == 0)
        Exec(db, "ROLLBACK");
    if (!writable) {
        if ((code & 0xff) == SQLITE_READONLY || sqlite3_db_readonly(db, "main") == 1) {
            readOnly = true;
            return LoadReadOnly(s, db, path);
        }
        return Fail(db, code, "write lock");
    }

    std::string mode;
    if ((rc = PragmaText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
        return Fail(db, rc, "journal mode");
    if (mode != "wal")
        return {OpenResult::Unavailable, "journal mode stays " + mode};
    // FULL syncs the log on every commit: a write that returned survives power loss too.
    if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return Fail(db, rc, "synchronous");
    rc = Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return Fail(db, rc, "create table");

    Cache cache;
    if (auto loaded = Load(db, path, cache); loaded.result != OpenResult::Ok)
        return loaded;

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&s.put, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (auto& [stmt, sql] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK)
            return Fail(db, rc, "prepare");
    }
    s.cache = std::move(cache);
    return {};
}

// The store's files as they were before SQLite touched them, by companion suffix: closing
// a damaged store folds its log into it, so the copy kept aside comes from these bytes.
using Found = std::vector<std::pair<std::string, std::string>>;

Found Snapshot(const std::string& path) {
    Found found;
    std::error_code ec;
    for (auto* companion : kCompanionSuffixes) {
        std::string file = path + companion;
        if (!fs::is_regular_file(file, ec))
            continue;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
        found.emplace_back(companion, std::move(bytes));
    }
    return found;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Writes the files as found under one shared ".damaged-<time>" suffix and removes them; with
// `logOnly`, only the log and its index.
bool KeepAside(const std::string& path, const Found& found, std::vector<std::string>& kept, std::string& error,
               bool logOnly = false) {
    auto moved = [logOnly](std::string_view companion) {
        return !logOnly || companion == "-wal" || companion == "-shm";
    };
    auto base = ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string suffix = base;
    std::error_code ec;
    for (int n = 1;; ++n) {
        bool taken = false;
        for (auto* companion : kCompanionSuffixes)
            taken = taken || fs::exists(path + companion + suffix, ec);
        if (!taken)
            break;
        suffix = base + "-" + std::to_string(n);
    }
    for (const auto& [companion, bytes] : found) {
        if (!moved(companion))
            continue;
        std::string copy = path + companion + suffix;
        if (!WriteFileBytes(copy, bytes)) {
            error = fmt::format("cannot write {}", copy);
            return false;
        }
        kept.push_back(copy);
    }
    for (auto* companion : kCompanionSuffixes) {
        if (!moved(companion))
            continue;
        fs::remove(path + companion, ec);
        if (ec) {
            error = fmt::format("cannot remove {}: {}", path + companion, ec.message());
            return false;
        }
    }
    return true;
}

const std::string* FoundFile(const Found& found, std::string_view companion) {
    for (const auto& [suffix, bytes] : found) {
        if (suffix == companion)
            return &bytes;
    }
    return nullptr;
}

// Every row that reads whole from the damaged files' pages, with the log's committed pages
// over them when the log may be the file's.
detail::PageSalvage Salvage(const Found& found, bool withLog) {
    const std::string* file = FoundFile(found, "");
    const std::string* log = withLog ? FoundFile(found, "-wal") : nullptr;
    if (!file)
        return {};
    if (log && !detail::LogFits(*file, *log))
        log = nullptr;
    return detail::SalvagePages(*file, log);
}

bool Step(sqlite3_stmt* stmt) {
    // A read-only store has no write statements.
    if (!stmt)
        return false;
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool WriteRow(State& s, const std::string& key, const Value& value) {
    sqlite3_stmt* stmt = s.put;
    if (!stmt)
        return false;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, *f);
    } else {
        BindText(stmt, 3, std::get<std::string>(value));
    }
    return Step(stmt);
}

// Stores every pending write in one SQLite transaction. On failure everything stays
// pending (the cache already holds the values, so the running game loses nothing) and the
// next write or Save tries again.
bool Flush(State& s) {
    if (!s.db || s.depth > 0 || (s.pending.empty() && !s.pendingClear))
        return true;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && s.pendingClear)
        ok = Step(s.removeAll);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        if (it->second) {
            ok = WriteRow(s, it->first, *it->second);
        } else {
            ok = s.remove && (BindText(s.remove, 1, it->first), Step(s.remove));
        }
    }
    ok = ok && Exec(s.db, "COMMIT") == SQLITE_OK;
    if (!ok) {
        std::string error = sqlite3_errmsg(s.db);
        if (sqlite3_get_autocommit(s.db) == 0)
            Exec(s.db, "ROLLBACK");
        if (!s.failing) {
            Log::Errorf("PrefsStore: could not store {} change(s) in {}: {}; kept in memory to try again",
                        s.pending.size() + (s.pendingClear ? 1 : 0), s.path, error);
        }
        s.failing = true;
        if (!s.noticeGiven)
            s.noticePending = true;
        return false;
    }
    if (s.failing)
        Log::Debugf("PrefsStore: {} takes writes again; everything waiting is stored", s.path);
    s.failing = false;
    s.pending.clear();
    s.pendingClear = false;
    Committed(s.db);
    return true;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    // Compare floats by bits: NaN must equal itself and -0 must differ from 0.
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::signbit(*fa) == std::signbit(fb) && (*fa == fb || (std::isnan(*fa) && std::isnan(fb)));
    }
    return a == b;
}

void Set(std::string_view key, Value value) {
    CheckThread();
    auto& s = S();
    auto it = s.cache.find(key);
    // Screens write the same value again and again; one durable copy is enough.
    if (it != s.cache.end() && SameValue(it->second, value))
        return;
    if (it == s.cache.end()) {
        it = s.cache.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (!s.db)
        return;
    s.pending.insert_or_assign(it->first, it->second);
    Flush(s);
}

template <typename T>
const T* Find(std::string_view key) {
    CheckThread();
    auto& cache = S().cache;
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool PrefsStore::Open(const std::string& path, const std::string& vfs) {
    CheckThread();
    Close();
    CheckThread();
    auto& s = S();
    s.keptAside.clear();
    s.vfs = vfs;

    std::error_code ec;
    auto parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);

    Found found = Snapshot(path);
    // SQLite would replay a log that cannot be this file's onto it: set it aside and read the
    // file alone.
    const std::string* file = FoundFile(found, "");
    const std::string* log = FoundFile(found, "-wal");
    if (file && log && file->size() > 0 && !detail::LogFits(*file, *log)) {
        std::string error;
        size_t before = s.keptAside.size();
        if (KeepAside(path, found, s.keptAside, error, true)) {
            Log::Errorf("PrefsStore: {}-wal is not the log of {}; kept aside as {} and read the store without it",
                        path, path, fmt::join(s.keptAside.begin() + static_cast<std::ptrdiff_t>(before),
                                              s.keptAside.end(), ", "));
            found.erase(std::remove_if(found.begin(), found.end(),
                                       [](const auto& f) { return f.first == "-wal" || f.first == "-shm"; }),
                        found.end());
        }
    }
    bool readOnly = false;
    std::string readOnlyReason;
    std::optional<detail::PageSalvage> salvaged;
    Attempt attempt = TryOpen(s, path, vfs, readOnly);
    if (attempt.result == OpenResult::Damaged) {
        FinalizeAll(s);
        s.cache.clear();
        std::string error;
        if (!KeepAside(path, found, s.keptAside, error)) {
            attempt = {OpenResult::Unavailable, fmt::format("damaged ({}) and {}", attempt.reason, error)};
        } else {
            salvaged = Salvage(found, !attempt.beforeOpen);
            s.dropped = salvaged->dropped;
            Log::Errorf(
                "PrefsStore: {} is damaged ({}); kept aside as {} and started a new store with the {} "
                "key(s) still readable{}",
                path, attempt.reason, fmt::join(s.keptAside, ", "), salvaged->rows.size(),
                salvaged->dropped ? fmt::format(" ({} damaged value(s) dropped)", salvaged->dropped) : "");
            attempt = TryOpen(s, path, vfs, readOnly);
            if (attempt.result != OpenResult::Ok) {
                attempt.result = OpenResult::Unavailable;
            } else {
                for (const auto& row : salvaged->rows) {
                    s.pending.insert_or_assign(row.key, row.value);
                    s.cache.insert_or_assign(row.key, row.value);
                }
            }
        }
    }
    if (attempt.result != OpenResult::Ok) {
        FinalizeAll(s);
        s.cache.clear();
        s.pending.clear();
        // The file may still read though nothing can be written (a full disk, a read-only
        // folder): the player keeps every value, and nothing of the file is touched.
        if (!salvaged && OpenReadOnly(s, path, vfs)) {
            readOnly = true;
            readOnlyReason = attempt.reason;
        } else {
            if (!salvaged) {
                salvaged = Salvage(found, true);
                s.dropped = salvaged->dropped;
            }
            for (const auto& row : salvaged->rows)
                s.cache.insert_or_assign(row.key, row.value);
        }
        if (!readOnly) {
            Log::Errorf("PrefsStore: cannot open {} ({}); running on an in-memory store with the {} value(s) it "
                        "read, nothing will be kept",
                        path, attempt.reason, s.cache.size());
            s.failing = true;
            s.noticePending = true;
            return false;
        }
    }
    s.path = path;
    if (readOnly) {
        Log::Errorf("PrefsStore: {} is read-only{}; its {} keys are read but nothing new can be kept", path,
                    readOnlyReason.empty() ? "" : " (" + readOnlyReason + ")", s.cache.size());
        s.failing = true;
        s.noticePending = true;
    } else {
        Flush(s);
    }
    Log::Debugf("PrefsStore: opened {} ({} keys)", path, s.cache.size());
    return true;
}

void PrefsStore::Close() {
    CheckThread();
    auto& s = S();
    s.depth = 0;
    if (!Flush(s))
        Log::Errorf("PrefsStore: closing {} with {} change(s) that could not be stored", s.path,
                    s.pending.size() + (s.pendingClear ? 1 : 0));
    if (s.db)
        Log::Debugf("PrefsStore: closed {}", s.path);
    FinalizeAll(s);
    s.cache.clear();
    s.pending.clear();
    s.pendingClear = false;
    s.failing = s.noticePending = s.noticeGiven = false;
    s.dropped = 0;
    s.path.clear();
    s.owner = {};
}

bool PrefsStore::IsOpen() {
    CheckThread();
    return S().db != nullptr;
}

const std::string& PrefsStore::Path() {
    CheckThread();
    return S().path;
}

const std::vector<std::string>& PrefsStore::KeptAsideFiles() {
    CheckThread();
    return S().keptAside;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    auto* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) {
    CheckThread();
    return S().cache.find(key) != S().cache.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    CheckThread();
    auto& s = S();
    auto it = s.cache.find(key);
    if (it == s.cache.end())
        return;
    s.cache.erase(it);
    if (!s.db)
        return;
    s.pending.insert_or_assign(std::string(key), std::nullopt);
    Flush(s);
}

void PrefsStore::DeleteAll() {
    CheckThread();
    auto& s = S();
    s.cache.clear();
    if (!s.db)
        return;
    s.pending.clear();
    s.pendingClear = true;
    Flush(s);
}

bool PrefsStore::RunInTransaction(const std::function<void()>& writes) {
    CheckThread();
    {
        Transaction transaction;
        writes();
    }
    return S().db == nullptr || !S().failing;
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() {
    CheckThread();
    std::vector<Entry> entries;
    entries.reserve(S().cache.size());
    for (const auto& [key, value] : S().cache)
        entries.push_back({key, value});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

bool PrefsStore::ReplaceAll(const std::vector<Entry>& entries) {
    CheckThread();
    auto& s = S();
    ENGINE_ASSERT(s.depth == 0, "PrefsStore::ReplaceAll inside a Transaction: end the transaction first");
    // Writes still waiting must not land on top of the new content.
    if (!s.db || !Flush(s))
        return false;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE") == SQLITE_OK && Step(s.removeAll);
    for (size_t i = 0; ok && i < entries.size(); ++i)
        ok = WriteRow(s, entries[i].key, entries[i].value);
    ok = ok && Exec(s.db, "COMMIT") == SQLITE_OK;
    if (!ok) {
        Log::Errorf("PrefsStore: cannot replace the store: {}", sqlite3_errmsg(s.db));
        if (sqlite3_get_autocommit(s.db) == 0)
            Exec(s.db, "ROLLBACK");
        return false;
    }
    Cache cache;
    for (const auto& entry : entries)
        cache.insert_or_assign(entry.key, entry.value);
    s.cache = std::move(cache);
    Committed(s.db);
    return true;
}

void PrefsStore::Save() {
    CheckThread();
    Flush(S());
}

bool PrefsStore::CanSave() {
    CheckThread();
    return !S().failing;
}

size_t PrefsStore::PendingWrites() {
    CheckThread();
    return S().pending.size() + (S().pendingClear ? 1 : 0);
}

int PrefsStore::TakeDroppedValuesNotice() {
    CheckThread();
    return std::exchange(S().dropped, 0);
}

bool PrefsStore::TakeSaveFailureNotice() {
    CheckThread();
    auto& s = S();
    if (!s.noticePending || s.noticeGiven)
        return false;
    s.noticePending = false;
    s.noticeGiven = true;
    return true;
}

PrefsStore::Transaction::Transaction() {
    CheckThread();
    ++S().depth;
}

PrefsStore::Transaction::~Transaction() {
    auto& s = S();
    if (s.depth > 0 && --s.depth == 0)
        Flush(s);
}

}  // namespace engine
