#pragma once

#include <atomic>

#include "server/Api.hpp"
#include "server/Store.hpp"

namespace quillrun::server {

// Liveness and readiness for balancers and supervisors. Live while the process serves; ready while
// the database answers with every migration applied and the node is not draining.
class Health {
public:
    explicit Health(Store& store) : store_(store) {}

    void StartDraining() { draining_ = true; }
    bool Draining() const { return draining_; }

    ApiResponse Live() const;
    ApiResponse Ready();

private:
    Store& store_;
    std::atomic<bool> draining_{false};
};

}  // namespace quillrun::server
