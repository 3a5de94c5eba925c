#include "presentation/analytics/AnalyticsService.hpp"

#include "engine/core/Log.hpp"

namespace quillrun {
namespace {
std::vector<std::string>& Tracked() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void AnalyticsService::TrackEvent(std::string_view name) {
    engine::Log::Debugf("Analytics: {}", name);
    Tracked().emplace_back(name);
}

const std::vector<std::string>& AnalyticsService::TrackedEvents() {
    return Tracked();
}

void AnalyticsService::Reset() {
    Tracked().clear();
}

}  // namespace quillrun
