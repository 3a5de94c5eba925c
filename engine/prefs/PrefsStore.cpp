#include "engine/prefs/PrefsStore.hpp"

#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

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

struct State {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Cache cache;
    std::string path;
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
Attempt CheckFiles(const std::string& path) {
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

Attempt TryOpen(State& s, const std::string& path) {
    if (auto check = CheckFiles(path); check.result != OpenResult::Ok)
        return check;

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &load, nullptr);
    Cache cache;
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

// Renames the database and its companions with one shared ".damaged-<time>" suffix.
bool KeepAside(const std::string& path, std::vector<std::string>& kept, std::string& error) {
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
    for (auto* companion : kCompanionSuffixes) {
        std::string from = path + companion;
        if (!fs::exists(from, ec))
            continue;
        fs::rename(from, from + suffix, ec);
        if (ec) {
            error = fmt::format("cannot rename {}: {}", from, ec.message());
            return false;
        }
        kept.push_back(from + suffix);
    }
    return true;
}

// Writes one row; the cache already holds the value, so a failed write costs only
// durability (said in the log), never the running game's view of it.
void Write(State& s, std::string_view key, const Value& value) {
    if (!s.db)
        return;
    sqlite3_stmt* stmt = s.put;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, *f);
    } else {
        BindText(stmt, 3, std::get<std::string>(value));
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        Log::Errorf("PrefsStore: could not store '{}': {}", key, sqlite3_errmsg(s.db));
}

void Run(State& s, sqlite3_stmt* stmt, std::string_view key) {
    if (!s.db)
        return;
    if (sqlite3_bind_parameter_count(stmt) > 0)
        BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        Log::Errorf("PrefsStore: could not delete '{}': {}", key, sqlite3_errmsg(s.db));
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
    Write(s, key, it->second);
}

template <typename T>
const T* Find(std::string_view key) {
    CheckThread();
    auto& cache = S().cache;
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool PrefsStore::Open(const std::string& path) {
    CheckThread();
    Close();
    CheckThread();
    auto& s = S();
    s.keptAside.clear();

    std::error_code ec;
    auto parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);

    Attempt attempt = TryOpen(s, path);
    if (attempt.result == OpenResult::Damaged) {
        FinalizeAll(s);
        s.cache.clear();
        std::string error;
        if (!KeepAside(path, s.keptAside, error)) {
            attempt = {OpenResult::Unavailable, fmt::format("damaged ({}) and {}", attempt.reason, error)};
        } else {
            Log::Errorf("PrefsStore: {} is damaged ({}); kept aside as {} and started an empty store", path,
                        attempt.reason, fmt::join(s.keptAside, ", "));
            attempt = TryOpen(s, path);
            if (attempt.result != OpenResult::Ok)
                attempt.result = OpenResult::Unavailable;
        }
    }
    if (attempt.result != OpenResult::Ok) {
        FinalizeAll(s);
        s.cache.clear();
        Log::Errorf("PrefsStore: cannot open {} ({}); running on an in-memory store, nothing will be kept",
                    path, attempt.reason);
        return false;
    }
    s.path = path;
    Log::Debugf("PrefsStore: opened {} ({} keys)", path, s.cache.size());
    return true;
}

void PrefsStore::Close() {
    CheckThread();
    auto& s = S();
    FinalizeAll(s);
    s.cache.clear();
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
    Run(s, s.remove, key);
}

void PrefsStore::DeleteAll() {
    CheckThread();
    auto& s = S();
    s.cache.clear();
    Run(s, s.removeAll, {});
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
    if (!s.db)
        return false;
    if (Exec(s.db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        Log::Errorf("PrefsStore: cannot replace the store: {}", sqlite3_errmsg(s.db));
        return false;
    }
    bool ok = Exec(s.db, "DELETE FROM prefs") == SQLITE_OK;
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        sqlite3_stmt* stmt = s.put;
        BindText(stmt, 1, entries[i].key);
        sqlite3_bind_int(stmt, 2, static_cast<int>(entries[i].value.index()));
        if (auto* v = std::get_if<int>(&entries[i].value))
            sqlite3_bind_int(stmt, 3, *v);
        else if (auto* f = std::get_if<float>(&entries[i].value))
            sqlite3_bind_double(stmt, 3, *f);
        else
            BindText(stmt, 3, std::get<std::string>(entries[i].value));
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (!ok || Exec(s.db, "COMMIT") != SQLITE_OK) {
        Log::Errorf("PrefsStore: cannot replace the store: {}", sqlite3_errmsg(s.db));
        Exec(s.db, "ROLLBACK");
        return false;
    }
    Cache cache;
    for (const auto& entry : entries)
        cache.insert_or_assign(entry.key, entry.value);
    s.cache = std::move(cache);
    return true;
}

void PrefsStore::Save() {
    CheckThread();
}

}  // namespace engine
