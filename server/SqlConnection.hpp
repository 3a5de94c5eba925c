#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillrun::server {

// A bound parameter or a column value. Statements name parameters $1, $2, ... in both dialects.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

struct SqlRow {
    std::vector<SqlValue> columns;

    std::int64_t Int(std::size_t i) const;
    std::string Text(std::size_t i) const;
    bool IsNull(std::size_t i) const { return std::holds_alternative<std::nullptr_t>(columns.at(i)); }
};

enum class SqlDialect { Sqlite, Postgres };

// One connection to the database. Every statement is parameterised: values never enter the SQL text.
// Errors throw SqlError; a unique-key conflict throws SqlConflict so callers can retry or refuse.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect Dialect() const = 0;
    virtual std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params = {}) = 0;
    // Runs a statement and returns the number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, const SqlParams& params = {}) = 0;
    // A write transaction: SQLite takes the write lock at once so two writers never deadlock.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Script of several statements without parameters (migrations only).
    virtual void ExecuteScript(std::string_view sql) = 0;
};

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct SqlConflict : SqlError {
    using SqlError::SqlError;
};

// Opens a connection for "sqlite:PATH" or "postgresql://..." (also "postgres://...").
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url);
// Whether the text names a database this server can open; the reason when not.
bool IsDatabaseUrl(const std::string& url, std::string* reason);
// Why the database cannot be used without being made: the SQLite file does not exist. Empty when
// it exists or is not SQLite.
std::string MissingSqliteFile(const std::string& url);

}  // namespace quillrun::server
