#pragma once

#include "server/SqlConnection.hpp"

namespace quillrun::server {

// Brings the schema to the newest version; each version applies once, in order, in one transaction.
// Returns the version the database is at afterwards.
int ApplyMigrations(SqlConnection& connection);
int LatestSchemaVersion();

}  // namespace quillrun::server
