#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/AttributionSdk.hpp"

namespace platform {

// The desktop's attribution and app-event log: one JSON object a line in a file of the
// data folder, {"time": UTC ISO-8601, "sdk": ..., "event": name, "level": index or null}.
// Only the event's name and level are written: never a player's name, id or address.
class JsonLinesEventLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesEventLog(std::filesystem::path file) : file_(std::move(file)) {}
    void Append(std::string_view sdk, std::string_view event, const EventContext& context);
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    bool failed_ = false;
};

class JsonLinesAttribution : public AttributionSdk {
public:
    explicit JsonLinesAttribution(std::shared_ptr<JsonLinesEventLog> log) : log_(std::move(log)) {}
    void Start(std::string_view applicationToken, AttributionEnvironment environment) override;
    void TrackEvent(std::string_view token, const EventContext& context) override;

private:
    std::shared_ptr<JsonLinesEventLog> log_;
};

class JsonLinesSocial : public SocialSdk {
public:
    explicit JsonLinesSocial(std::shared_ptr<JsonLinesEventLog> log) : log_(std::move(log)) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, const EventContext& context) override;

private:
    std::shared_ptr<JsonLinesEventLog> log_;
    bool initialized_ = false;
};

}  // namespace platform
