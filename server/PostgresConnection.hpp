/*
 * Declares the PostgreSQL form of SqlConnection, whose open transaction, if there is one, is
 * shared by the calls made between Begin() and Commit() or Rollback().
 */
#pragma once

#include <memory>
#include <string>

#include "server/SqlConnection.hpp"

namespace quillrun::server {

// One PostgreSQL connection through libpqxx; values travel as separate parameters.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    std::int64_t Execute(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void ExecuteScript(std::string_view sql) override;

private:
    // Defined in the .cpp so that libpqxx stays out of this header; the destructor is defined
    // there too, where the type is complete.
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace quillrun::server
