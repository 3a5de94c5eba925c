/*
 * Declares the SQLite form of SqlConnection, which owns one database handle and the statements
 * compiled on it.
 */
#pragma once

#include <string>
#include <unordered_map>

#include "server/SqlConnection.hpp"

// Forward declarations keep sqlite3.h out of files that include this header.
struct sqlite3;
struct sqlite3_stmt;

namespace quillrun::server {

// One SQLite connection in WAL mode; statements are prepared once and kept.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    // A copy would finalize the same statements and close the same handle twice.
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    std::int64_t Execute(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void ExecuteScript(std::string_view sql) override;

private:
    sqlite3_stmt* Prepare(std::string_view sql, const SqlParams& params);
    [[noreturn]] void Fail(int rc, std::string_view what);

    sqlite3* db_ = nullptr;
    // Keyed by the exact SQL text and kept until destruction, so put changing values in
    // parameters, not in the text.
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace quillrun::server
