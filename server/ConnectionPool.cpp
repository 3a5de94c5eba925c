/*
 * Lends SQL connections and opens them on demand. Borrow takes an idle one first and opens another
 * only while open_ is below size_; the Lease destructor hands it back through Return, which wakes
 * one waiter.
 */
#include "server/ConnectionPool.hpp"

namespace quillrun::server {

ConnectionPool::Lease::~Lease() {
    if (pool_) {
        pool_->Return(std::move(connection_));
    }
}

ConnectionPool::ConnectionPool(std::string url, std::size_t size)
    : url_(std::move(url)), size_(size ? size : 1) {}

ConnectionPool::Lease ConnectionPool::Borrow() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Claims the slot before unlocking, so a slow connect holds up nobody and the limit still
    // stands.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, OpenSqlConnection(url_));
    } catch (...) {
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    }
}

std::size_t ConnectionPool::InUse() {
    std::lock_guard lock(mutex_);
    return open_ - idle_.size();
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection) {
        idle_.push_back(std::move(connection));
    } else {
        // A discarded connection gives up its slot.
        --open_;
    }
    available_.notify_one();
}

}  // namespace quillrun::server
