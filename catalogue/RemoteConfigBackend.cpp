/*
 * Turns a dependency status into text for log lines.
 */
#include "catalogue/RemoteConfigBackend.hpp"

namespace quillrun {

std::string_view RemoteConfigBackend::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators; a new status needs its own case above.
    return "Unknown";
}

}  // namespace quillrun
