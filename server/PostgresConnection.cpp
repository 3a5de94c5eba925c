/*
 * Implements the SQL connection on libpqxx. While Begin() has left a transaction in the handles,
 * statements run inside it; otherwise each runs in a short-lived nontransaction and takes effect
 * by itself. Calls into the library go through Guard, so callers see SqlConflict or SqlError
 * instead of libpqxx's own exceptions.
 */
#include "server/PostgresConnection.hpp"

#include <pqxx/pqxx>

namespace quillrun::server {
namespace {

template <typename Run>
auto Guard(Run&& run) {
    try {
        // The order of the handlers matters: unique_violation derives from failure, so the general
        // handler placed first would hide conflicts. Wrong use of the library arrives as
        // std::logic_error, which failure does not cover.
        return run();
    } catch (const pqxx::unique_violation& e) {
        throw SqlConflict(std::string("postgresql: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw SqlError(std::string("postgresql: ") + e.what());
    } catch (const std::logic_error& e) {
        throw SqlError(std::string("postgresql: ") + e.what());
    }
}

// Sends the parameters as text, integers included, apart from the SQL. The strings stay in `texts`
// until the call returns, because `values` only points into them.
pqxx::result Run(pqxx::transaction_base& txn, std::string_view sql, const SqlParams& params) {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const SqlValue& v : params) {
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            texts.push_back(std::to_string(*n));
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            texts.push_back(*s);
        } else {
            // An empty placeholder for null keeps both lists at the same index; the loop below
            // sends a null pointer for it.
            texts.emplace_back();
        }
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr : texts[i].c_str());
    }
    return txn.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(values));
}

std::vector<SqlRow> Rows(const pqxx::result& result) {
    std::vector<SqlRow> rows;
    rows.reserve(result.size());
    for (const auto& r : result) {
        SqlRow row;
        for (const auto& field : r) {
            if (field.is_null()) {
                row.columns.emplace_back(nullptr);
            } else {
                // Non-null columns are kept as text whatever their SQL type, so numbers are still
                // to be parsed by the reader.
                row.columns.emplace_back(std::string(field.c_str(), field.size()));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

struct PostgresConnection::Handles {
    std::unique_ptr<pqxx::connection> connection;
    std::unique_ptr<pqxx::work> work;
};

PostgresConnection::PostgresConnection(const std::string& url) {
    Guard([&] {
        handles_ = std::make_unique<Handles>();
        handles_->connection = std::make_unique<pqxx::connection>(url);
        return 0;
    });
}

PostgresConnection::~PostgresConnection() {
    if (handles_) {
        // The transaction refers to the connection and must go first; if still open, it is rolled
        // back.
        handles_->work.reset();
        handles_->connection.reset();
    }
}

std::vector<SqlRow> PostgresConnection::Query(std::string_view sql, const SqlParams& params) {
    return Guard([&] {
        if (handles_->work) {
            return Rows(Run(*handles_->work, sql, params));
        }
        pqxx::nontransaction txn(*handles_->connection);
        return Rows(Run(txn, sql, params));
    });
}

std::int64_t PostgresConnection::Execute(std::string_view sql, const SqlParams& params) {
    return Guard([&] {
        if (handles_->work) {
            return static_cast<std::int64_t>(Run(*handles_->work, sql, params).affected_rows());
        }
        pqxx::nontransaction txn(*handles_->connection);
        return static_cast<std::int64_t>(Run(txn, sql, params).affected_rows());
    });
}

void PostgresConnection::Begin() {
    Guard([&] {
        // The new transaction is built before the old pointer is replaced. libpqxx allows one at a
        // time on a connection, so a second Begin() without an end throws SqlError.
        handles_->work = std::make_unique<pqxx::work>(*handles_->connection);
        return 0;
    });
}

void PostgresConnection::Commit() {
    Guard([&] {
        if (handles_->work) {
            // Moving the transaction out first leaves the handle empty even if commit throws. A
            // Rollback() after a failed commit then does nothing, and later statements run outside
            // a transaction.
            auto work = std::move(handles_->work);
            work->commit();
        }
        return 0;
    });
}

void PostgresConnection::Rollback() {
    Guard([&] {
        if (handles_->work) {
            auto work = std::move(handles_->work);
            work->abort();
        }
        return 0;
    });
}

void PostgresConnection::ExecuteScript(std::string_view sql) {
    Guard([&] {
        if (handles_->work) {
            // Without parameters, one call may hold several statements separated by semicolons,
            // which the migration scripts need.
            handles_->work->exec(std::string(sql));
            return 0;
        }
        pqxx::nontransaction txn(*handles_->connection);
        txn.exec(std::string(sql));
        return 0;
    });
}

}  // namespace quillrun::server
