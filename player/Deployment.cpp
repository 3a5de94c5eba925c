/*
 * Holds one settings object for the whole process and builds https addresses from its hosts. Set
 * and Reset assign to that same object, so a reference from Settings() sees the new values, and
 * addresses built earlier keep the old host.
 */
#include "player/Deployment.hpp"

#include <optional>

namespace quillrun {

namespace {
DeploymentSettings& Slot() {
    // Built at first use, so it also works when called while other statics are being initialised.
    static DeploymentSettings settings;
    return settings;
}
std::string Https(std::string_view host, std::string_view path) {
    // Joins the parts as they are; the path must bring its own leading slash.
    std::string url = "https://";
    url += host;
    url += path;
    return url;
}
}  // namespace

const DeploymentSettings& Deployment::Settings() {
    return Slot();
}
void Deployment::Set(DeploymentSettings settings) {
    Slot() = std::move(settings);
}
void Deployment::Reset() {
    Slot() = DeploymentSettings{};
}

std::string Deployment::ApiUrl(std::string_view path) {
    return Https(Slot().api_host, path);
}
std::string Deployment::StaticUrl(std::string_view path) {
    return Https(Slot().static_host, path);
}
std::string Deployment::OriginUrl(std::string_view path) {
    return Https(Slot().origin_host, path);
}

}  // namespace quillrun
