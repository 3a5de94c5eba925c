/*
 * Answers liveness with a constant and readiness from two checks, the draining flag first and then
 * the schema version, so a draining node reports 503 without asking the database.
 */
#include "server/Health.hpp"

#include <fmt/format.h>

#include "server/Migrations.hpp"
#include "server/ServerLog.hpp"

namespace quillrun::server {

ApiResponse Health::Live() const {
    return {200, R"({"status":"live"})", {}};
}

ApiResponse Health::Ready() {
    if (draining_) {
        return {503, R"({"status":"draining"})", "draining"};
    }
    int version = 0;
    try {
        version = store_.SchemaVersion();
    } catch (const std::exception& e) {
        return {503, R"({"status":"database_unavailable"})", "database: " + OneLine(e.what())};
    }
    // Any difference counts as not ready, so a schema newer than this build expects also gives
    // 503.
    if (version != LatestSchemaVersion()) {
        return {503,
                fmt::format(R"({{"status":"migrations_pending","schema":{},"expected":{}}})", version,
                            LatestSchemaVersion()),
                "migrations pending"};
    }
    return {200, fmt::format(R"({{"status":"ready","schema":{}}})", version), {}};
}

}  // namespace quillrun::server
