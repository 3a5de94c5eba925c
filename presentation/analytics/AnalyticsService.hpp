#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// Analytics events by name. Until the attribution and social wrappers exist, each event
// goes to the debug log ("Analytics: <name>") and to an in-memory record tests read.
class AnalyticsService {
public:
    static void TrackEvent(std::string_view name);
    // The events tracked since the last Reset, in order.
    static const std::vector<std::string>& TrackedEvents();
    static void Reset();
};

}  // namespace quillrun
