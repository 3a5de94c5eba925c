/*
 * Turns a database URL into an open connection and gives typed access to the values of a row.
 * OpenSqlConnection runs IsDatabaseUrl first and throws SqlError with its reason, so past that
 * check a URL that is not sqlite: can only be a PostgreSQL one. It does not consult
 * MissingSqliteFile, which a caller asks separately.
 */
#include "server/SqlConnection.hpp"

#include <filesystem>
#include <stdexcept>

#include "server/PostgresConnection.hpp"
#include "server/SqliteConnection.hpp"

namespace quillrun::server {

// Also reads a number kept as text, and gives 0 for NULL, so a caller that must tell the two apart
// asks IsNull.
std::int64_t SqlRow::Int(std::size_t i) const {
    const SqlValue& v = columns.at(i);
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
        return *n;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        return std::stoll(*s);
    }
    return 0;
}

std::string SqlRow::Text(std::size_t i) const {
    const SqlValue& v = columns.at(i);
    if (const auto* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
        return std::to_string(*n);
    }
    return {};
}

bool IsDatabaseUrl(const std::string& url, std::string* reason) {
    if (url.rfind("sqlite:", 0) == 0) {
        if (url.size() == 7) {
            *reason = "sqlite: needs a file path";
            return false;
        }
        return true;
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return true;
    }
    *reason = "database must be sqlite:PATH or postgresql://...";
    return false;
}

std::string MissingSqliteFile(const std::string& url) {
    if (url.rfind("sqlite:", 0) != 0) {
        return {};
    }
    // With an error code, exists does not throw; a check that fails counts as a missing file.
    std::error_code ec;
    std::string path = url.substr(7);
    if (std::filesystem::exists(path, ec)) {
        return {};
    }
    return "no database at " + path;
}

std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url) {
    std::string reason;
    if (!IsDatabaseUrl(url, &reason)) {
        throw SqlError(reason);
    }
    if (url.rfind("sqlite:", 0) == 0) {
        return std::make_unique<SqliteConnection>(url.substr(7));
    }
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace quillrun::server
