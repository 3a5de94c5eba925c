/*
 * Copies the rows of the listed tables from one database to another. The source must already be at
 * the newest schema, while the target is migrated here and must be empty in each table before the
 * transaction starts. Rows go over table by table in kTables order, and both sides are counted
 * after the commit. Exceptions end up as the reason text.
 */
#include "server/DatabaseCopy.hpp"

#include <fmt/format.h>

#include <string_view>

#include "server/Migrations.hpp"
#include "server/SqlConnection.hpp"

namespace quillrun::server {
namespace {

// In an order that satisfies the references between them.
constexpr std::string_view kTables[] = {"players", "tournaments", "scores",      "score_posts",
                                        "rewards", "vouchers",    "word_reports"};

// The name is pasted into the SQL text, so pass only names from kTables.
std::int64_t Count(SqlConnection& c, std::string_view table) {
    return c.Query(fmt::format("SELECT COUNT(*) FROM {}", table)).at(0).Int(0);
}

}  // namespace

bool CopyDatabase(const std::string& from, const std::string& to, std::ostream& out, std::string* reason) {
    for (const std::string& url : {from, to}) {
        if (std::string missing = MissingSqliteFile(url); !missing.empty()) {
            *reason = missing;
            return false;
        }
    }
    try {
        auto source = OpenSqlConnection(from);
        if (CurrentVersion(*source) != LatestSchemaVersion()) {
            *reason = "the source is not at the newest schema: run admin migrate on it first";
            return false;
        }
        auto target = OpenSqlConnection(to);
        ApplyMigrations(*target);
        // All tables are checked before the first insert, so a partly filled target is turned away
        // untouched.
        for (std::string_view table : kTables) {
            if (Count(*target, table) != 0) {
                *reason =
                    fmt::format("the target already holds rows in {}: copy into an empty database", table);
                return false;
            }
        }
        target->Begin();
        try {
            for (std::string_view table : kTables) {
                // Both schemas come from the same migrations, so their columns are in the same order.
                for (const SqlRow& row : source->Query(fmt::format("SELECT * FROM {}", table))) {
                    std::string marks;
                    for (std::size_t i = 0; i < row.columns.size(); ++i) {
                        // Numbers the placeholders from 1: three columns give "$1, $2, $3".
                        marks += fmt::format("{}${}", i ? ", " : "", i + 1);
                    }
                    // The insert names no columns, so values land purely by position.
                    target->Execute(fmt::format("INSERT INTO {} VALUES ({})", table, marks), row.columns);
                }
            }
            target->Commit();
        } catch (...) {
            // Undoes the rows of every table, then lets the outer handler set the reason.
            target->Rollback();
            throw;
        }
        bool same = true;
        for (std::string_view table : kTables) {
            std::int64_t a = Count(*source, table);
            std::int64_t b = Count(*target, table);
            out << fmt::format("copied {} {} of {}\n", table, b, a);
            // Keeps going after a mismatch so that each table still gets its line.
            same = same && a == b;
        }
        if (!same) {
            *reason = "the row counts differ after the copy";
            return false;
        }
    } catch (const std::exception& e) {
        *reason = e.what();
        return false;
    }
    return true;
}

}  // namespace quillrun::server
