#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqlConnection.hpp"

namespace quillrun::server {

// A fixed number of connections shared by the request threads; a borrower waits for a free one.
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SqlConnection& operator*() { return *connection_; }
        SqlConnection* operator->() { return connection_.get(); }
        // A connection that failed is closed instead of returned, so the next borrower reconnects.
        void Discard() { connection_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    ConnectionPool(std::string url, std::size_t size);
    Lease Borrow();
    const std::string& Url() const { return url_; }
    // Connections lent out now, and the most the pool opens.
    std::size_t InUse();
    std::size_t Size() const { return size_; }

private:
    void Return(std::unique_ptr<SqlConnection> connection);

    std::string url_;
    std::size_t size_;
    std::size_t open_ = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace quillrun::server
