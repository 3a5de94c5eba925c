#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/RemoteConfigBackend.hpp"

namespace quillrun {

// The desktop stand-in: always available, keeps the registered defaults and
// answers a fetch with them, saying so in the debug log. There is no server.
class LocalRemoteConfigBackend : public RemoteConfigBackend {
public:
    engine::Task<DependencyStatus> CheckDependencies() override;
    engine::Task<void> SetDefaults(std::vector<std::pair<std::string_view, std::int64_t>> defaults) override;
    engine::Task<void> Fetch() override;

private:
    std::vector<std::pair<std::string_view, std::int64_t>> defaults_;
};

}  // namespace quillrun
