/*
 * Answers the three configuration calls within the process: no coroutine here awaits anything, and
 * a fetch changes no value.
 */
#include "catalogue/LocalRemoteConfigBackend.hpp"

#include "engine/core/Log.hpp"

namespace quillrun {

engine::Task<RemoteConfigBackend::DependencyStatus> LocalRemoteConfigBackend::CheckDependencies() {
    co_return DependencyStatus::Available;
}

engine::Task<void> LocalRemoteConfigBackend::SetDefaults(
    std::vector<std::pair<std::string_view, std::int64_t>> defaults) {
    // A second registration replaces the first list whole. The keys are views, so their text must
    // outlive this backend.
    defaults_ = std::move(defaults);
    engine::Log::Debugf("RemoteConfig: {} defaults registered with the local configuration",
                        defaults_.size());
    co_return;
}

engine::Task<void> LocalRemoteConfigBackend::Fetch() {
    engine::Log::Debug("RemoteConfig: local fetch; the built-in values stay in force");
    co_return;
}

}  // namespace quillrun
