#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace platform {

// The wall clock of the device, for what goes by calendar days; frames go by engine::Clock.
// Tests set the time; the time zone is the process's (TZ).
class SystemClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static void SetNow(std::optional<TimePoint> now);

    // Midnight, local time, of the day `t` falls on.
    static TimePoint LocalMidnight(TimePoint t);
    // Midnight, UTC, of the day `t` falls on.
    static TimePoint UtcMidnight(TimePoint t);
    static bool SameLocalDay(TimePoint a, TimePoint b);

    // Local time as "2026-12-24T19:30:05" and back; none for any other text.
    static std::string FormatLocal(TimePoint t);
    static std::optional<TimePoint> ParseLocal(const std::string& text);
    // UTC as "2026-12-24T19:30:05Z" and back.
    static std::string FormatUtc(TimePoint t);
    static std::optional<TimePoint> ParseUtc(const std::string& text);
};

}  // namespace platform
