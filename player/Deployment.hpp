#pragma once

#include <string>
#include <string_view>

#include "settings/DeploymentSettings.hpp"

namespace quillrun {

// The deployment settings of this run (hosts, salts), set once at start by the application
// and by tests; the backend clients read them here.
class Deployment {
public:
    static const DeploymentSettings& Settings();
    static void Set(DeploymentSettings settings);
    // Back to empty settings: every address then fails to connect.
    static void Reset();

    // "https://" + host + path.
    static std::string ApiUrl(std::string_view path);
    static std::string StaticUrl(std::string_view path);
    static std::string OriginUrl(std::string_view path);
};

}  // namespace quillrun
