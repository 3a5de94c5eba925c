/*
 * Appends analytics events to a local file, one JSON object a line. The attribution and social
 * classes label an event with their sdk name and pass it to the log they share ownership of, which
 * stamps the time, builds the line and writes it. The file is opened and closed again within each
 * Append, so no handle is held between events.
 */
#include "platform/analytics/JsonLinesEventLog.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace platform {
namespace {
std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The text takes 20 characters and a terminator, as in "2026-12-24T19:30:05Z".
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}
}  // namespace

void JsonLinesEventLog::Append(std::string_view sdk, std::string_view event, const EventContext& context) {
    // ordered_json writes the keys in the order they are set here; plain json would sort them by
    // name.
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["sdk"] = sdk;
    line["event"] = event;
    // A missing level becomes null, so the key is present on every line.
    line["level"] =
        context.levelIndex ? nlohmann::ordered_json(*context.levelIndex) : nlohmann::ordered_json();
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    if (!out && !failed_) {
        // Once: a full disk must not fill the log too.
        failed_ = true;
        engine::Log::Errorf("Analytics: cannot write {}", file_.string());
    }
}

void JsonLinesAttribution::Start(std::string_view, AttributionEnvironment environment) {
    // The token identifies the game, not the player, and stays out of the file anyway.
    engine::Log::Debugf("Attribution: started ({})",
                        environment == AttributionEnvironment::Sandbox ? "sandbox" : "production");
}

void JsonLinesAttribution::TrackEvent(std::string_view token, const EventContext& context) {
    log_->Append("attribution", token, context);
}

void JsonLinesSocial::Init(std::function<void()> onInitialized) {
    // Set first, because the callback runs before Init returns and may check the state.
    initialized_ = true;
    if (onInitialized)
        onInitialized();
}

void JsonLinesSocial::ActivateApp() {
    log_->Append("social", "app activated", {});
}

void JsonLinesSocial::LogAppEvent(std::string_view name, const EventContext& context) {
    log_->Append("social", name, context);
}

}  // namespace platform
