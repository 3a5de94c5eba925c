#pragma once

#include <string>
#include <vector>

#include "server/SqlConnection.hpp"

namespace quillrun::server {

// Brings the schema to the newest version; each version applies once, in order, in one transaction.
// Returns the version the database is at afterwards.
int ApplyMigrations(SqlConnection& connection);
int LatestSchemaVersion();
// The version the database is at; 0 for a database never migrated.
int CurrentVersion(SqlConnection& connection);

struct PendingMigration {
    int version = 0;
    std::string what;
};
// The migrations ApplyMigrations would run now, in order.
std::vector<PendingMigration> PendingMigrations(SqlConnection& connection);

}  // namespace quillrun::server
