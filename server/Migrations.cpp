/*
 * Holds the database schema as an ordered list of SQL scripts and applies the ones a database
 * lacks. The table schema_migrations records each applied version, and its highest number is the
 * state that everything here starts from. CurrentVersion and PendingMigrations only read, so they
 * suit a dry run; ApplyMigrations does the writing in a single transaction. Version numbers start
 * at 1 while the arrays start at 0, so index v holds version v + 1.
 */
#include "server/Migrations.hpp"

#include <chrono>
#include <string_view>

namespace quillrun::server {
namespace {

// Append new versions at the end; never edit one that has shipped.
constexpr std::string_view kMigrations[] = {
    R"sql(
CREATE TABLE players (
    uuid TEXT PRIMARY KEY,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    avatar_id BIGINT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE TABLE tournaments (
    tournament_id BIGINT PRIMARY KEY,
    start_date BIGINT NOT NULL,
    end_date BIGINT NOT NULL,
    coin_cost BIGINT NOT NULL,
    closed INTEGER NOT NULL DEFAULT 0,
    closed_at BIGINT,
    record TEXT NOT NULL
);
CREATE TABLE scores (
    user_uuid TEXT NOT NULL REFERENCES players (uuid),
    tournament_id BIGINT NOT NULL REFERENCES tournaments (tournament_id),
    score BIGINT NOT NULL,
    ts BIGINT NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (user_uuid, tournament_id)
);
CREATE INDEX scores_by_rank ON scores (tournament_id, score DESC);
CREATE TABLE score_posts (
    user_uuid TEXT NOT NULL,
    tournament_id BIGINT NOT NULL,
    score BIGINT NOT NULL,
    ts BIGINT NOT NULL,
    answer TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    PRIMARY KEY (user_uuid, tournament_id, score, ts)
);
CREATE TABLE rewards (
    user_uuid TEXT NOT NULL REFERENCES players (uuid),
    tournament_id BIGINT NOT NULL REFERENCES tournaments (tournament_id),
    rank BIGINT NOT NULL,
    reward BIGINT NOT NULL,
    score BIGINT NOT NULL,
    claimed INTEGER NOT NULL DEFAULT 0,
    claimed_at BIGINT,
    PRIMARY KEY (user_uuid, tournament_id)
);
CREATE TABLE vouchers (
    code TEXT PRIMARY KEY,
    coin_count BIGINT NOT NULL,
    redeemed INTEGER NOT NULL DEFAULT 0,
    redeemed_at BIGINT
);
)sql",
    R"sql(
CREATE TABLE word_reports (
    report_id TEXT PRIMARY KEY,
    culture TEXT NOT NULL,
    word TEXT NOT NULL,
    row_letters TEXT NOT NULL,
    dictionary_version TEXT NOT NULL,
    user_uuid TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX word_reports_by_word ON word_reports (culture, word);
)sql",
    R"sql(
ALTER TABLE tournaments ADD COLUMN test INTEGER NOT NULL DEFAULT 0;
)sql",
};

// What each version does, for `migrate --dry-run`; one entry per migration above.
constexpr std::string_view kMigrationNames[] = {
    "players, tournaments, scores, score posts, rewards and vouchers",
    "word reports",
    "tournaments marked as tests",
};
// Adding a script without its name, or the reverse, stops the build; PendingMigrations indexes the
// names with positions taken from the scripts.
static_assert(std::size(kMigrationNames) == std::size(kMigrations));

// IF NOT EXISTS lets ApplyMigrations run this each time, on a new database or an old one.
constexpr std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)";

}  // namespace

int CurrentVersion(SqlConnection& connection) {
    // Looks the table up in the catalog first, because selecting from a missing table is an error,
    // and a database never migrated must give 0. On Postgres the search is limited to the current
    // schema, so a table of the same name in another schema does not count.
    auto tables = connection.Query(connection.Dialect() == SqlDialect::Postgres
                                       ? "SELECT COUNT(*) FROM information_schema.tables WHERE table_name = "
                                         "'schema_migrations' AND table_schema = current_schema()"
                                       : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = "
                                         "'schema_migrations'");
    if (tables.empty() || tables[0].Int(0) == 0) {
        return 0;
    }
    // MAX over an empty table is NULL; COALESCE turns it into 0, the same answer as for a missing
    // table.
    auto rows = connection.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return rows.empty() ? 0 : static_cast<int>(rows[0].Int(0));
}

std::vector<PendingMigration> PendingMigrations(SqlConnection& connection) {
    std::vector<PendingMigration> pending;
    // At version 1 of 3 the loop visits v = 1 and v = 2 and lists versions 2 and 3. A database at
    // the newest version or above gives an empty list.
    for (int v = CurrentVersion(connection); v < LatestSchemaVersion(); ++v) {
        pending.push_back({v + 1, std::string(kMigrationNames[v])});
    }
    return pending;
}

int LatestSchemaVersion() {
    // Derived from the array, so appending a script is enough to raise the newest version.
    return static_cast<int>(std::size(kMigrations));
}

int ApplyMigrations(SqlConnection& connection) {
    // The transaction opens before the lock is taken, since pg_advisory_xact_lock is held until
    // the transaction ends and needs no unlock call.
    connection.Begin();
    try {
        // Two nodes starting together: the second waits here and then finds the work done.
        if (connection.Dialect() == SqlDialect::Postgres) {
            connection.Query("SELECT pg_advisory_xact_lock(7318)");
        }
        connection.ExecuteScript(kCreateVersionTable);
        // The version must be read after the lock. Read earlier, a second node could still see the
        // old number and run scripts that the first has just committed.
        int version = CurrentVersion(connection);
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        // A database at a version above this build's newest skips the loop and is left as it is.
        for (int v = version; v < LatestSchemaVersion(); ++v) {
            connection.ExecuteScript(kMigrations[v]);
            // The row goes in with its script in the same transaction, so the recorded version and
            // the tables cannot drift apart. Starting at version 2, the loop runs index 2 and
            // records 3.
            connection.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                               {std::int64_t{v + 1}, now});
        }
        connection.Commit();
    } catch (...) {
        // One failing script undoes the whole run, including versions applied earlier in this
        // call, and the error goes on to the caller.
        connection.Rollback();
        throw;
    }
    // Read back from the table rather than computed, so it also holds when no script ran.
    return CurrentVersion(connection);
}

}  // namespace quillrun::server
