/*
 * Runs parameterised SQL on one SQLite handle. Query and Execute both go through Prepare, which
 * takes a statement from the cache or compiles it, then binds the values; errors leave through
 * Fail as exceptions. The handle is opened without SQLite's own mutex and the cached statements
 * are shared by all calls, so one thread at a time may use a connection.
 */
#include "server/SqliteConnection.hpp"

#include <sqlite3.h>

#include <string>

namespace quillrun::server {

SqliteConnection::SqliteConnection(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed; it is null only when memory ran out. The message is copied before the close.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError("sqlite: cannot open " + path + ": " + message);
    }
    // Wait up to ten seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 10000);
    // FULL: an acknowledged score survives a power cut, not only a killed process.
    ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements_) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

void SqliteConnection::Fail(int rc, std::string_view what) {
    std::string message = std::string("sqlite: ") + std::string(what) + ": " + sqlite3_errmsg(db_);
    // The low byte is the primary code, so extended codes match too: 2067 (unique constraint) &
    // 0xff is 19, SQLITE_CONSTRAINT.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        throw SqlConflict(message);
    }
    throw SqlError(message);
}

sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql, const SqlParams& params) {
    std::string key(sql);
    sqlite3_stmt* stmt = nullptr;
    if (auto it = statements_.find(key); it != statements_.end()) {
        stmt = it->second;
        // A reset keeps the old bindings, so they are cleared as well; otherwise a parameter not
        // bound this time would reuse the last call's value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        int rc = sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc, "prepare");
        }
        statements_.emplace(key, stmt);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::string name = "$" + std::to_string(i + 1);
        // Looked up by name because SQLite numbers named parameters by first appearance. In "SET
        // closed_at = $2 WHERE tournament_id = $1", $2 has index 1 and $1 has index 2. A parameter
        // the SQL doesn't mention gives 0 and is skipped.
        int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (index == 0) {
            continue;
        }
        int rc = SQLITE_OK;
        const SqlValue& v = params[i];
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, index, *n);
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(stmt, index);
        }
        if (rc != SQLITE_OK) {
            Fail(rc, "bind");
        }
    }
    return stmt;
}

std::vector<SqlRow> SqliteConnection::Query(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    std::vector<SqlRow> rows;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            sqlite3_reset(stmt);
            Fail(rc, "step");
        }
        SqlRow row;
        int count = sqlite3_column_count(stmt);
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.columns.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_NULL:
                    row.columns.emplace_back(nullptr);
                    break;
                default: {
                    // Floats and blobs also arrive here and are read as text. Fetch the text
                    // before its byte count, since the conversion can change the length.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.columns.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(stmt);
    return rows;
}

std::int64_t SqliteConnection::Execute(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    int rc;
    // Rows are discarded; stepping on to the end makes sure the statement has run completely.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        Fail(rc, "step");
    }
    return sqlite3_changes(db_);
}

void SqliteConnection::Begin() {
    Execute("BEGIN IMMEDIATE", {});
}
void SqliteConnection::Commit() {
    // Autocommit is on when no transaction is open, so committing after a rollback does nothing
    // instead of failing.
    if (!sqlite3_get_autocommit(db_)) {
        Execute("COMMIT", {});
    }
}
void SqliteConnection::Rollback() {
    // SQLite ends the transaction itself on some errors, such as a full disk; a second ROLLBACK
    // would then raise an error of its own.
    if (!sqlite3_get_autocommit(db_)) {
        Execute("ROLLBACK", {});
    }
}

void SqliteConnection::ExecuteScript(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // SQLite allocates the error text, so it is copied and then released with sqlite3_free
        // before the throw.
        std::string message = error ? error : "error";
        sqlite3_free(error);
        throw SqlError("sqlite: " + message);
    }
}

}  // namespace quillrun::server
