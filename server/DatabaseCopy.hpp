#pragma once

#include <ostream>
#include <string>

namespace quillrun::server {

// Moves a deployment between databases (SQLite to PostgreSQL, say): the target is migrated, must
// hold no rows, and receives every row in one transaction; the row counts of both are compared
// afterwards. Prints one line per table; false with a reason, and no row written, on failure.
bool CopyDatabase(const std::string& from, const std::string& to, std::ostream& out, std::string* reason);

}  // namespace quillrun::server
