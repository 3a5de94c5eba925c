#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/task/Task.hpp"

namespace quillrun {

// Our interface to a remote-configuration service: a dependency check, the
// registration of default values and a fetch. The game wires it but never starts
// it, so no request reaches it and no fetched value is read.
class RemoteConfigBackend {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

    virtual ~RemoteConfigBackend() = default;

    virtual engine::Task<DependencyStatus> CheckDependencies() = 0;
    virtual engine::Task<void> SetDefaults(
        std::vector<std::pair<std::string_view, std::int64_t>> defaults) = 0;
    virtual engine::Task<void> Fetch() = 0;

    static std::string_view StatusName(DependencyStatus status);
};

}  // namespace quillrun
