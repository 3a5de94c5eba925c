/*
 * Gives the wall-clock time, or a fixed one once SetNow has been called, and converts time points
 * to and from calendar text. Conversions go through a std::tm in whole seconds: Local and Utc take
 * a time point apart, and mktime and timegm put it together again. Both parsers share Parse, which
 * checks the shape and the ranges but leaves the zone to its caller.
 */
#include "platform/clock/SystemClock.hpp"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Empty means that Now reads the real clock; SetNow with nullopt brings that back.
std::optional<SystemClock::TimePoint>& Fixed() {
    static std::optional<SystemClock::TimePoint> now;
    return now;
}

std::tm Local(SystemClock::TimePoint t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // Fills our own tm, where localtime would return storage shared with other callers.
    localtime_r(&s, &tm);
    return tm;
}

std::tm Utc(SystemClock::TimePoint t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return tm;
}

std::string Format(const std::tm& tm, const char* pattern) {
    char text[40];
    std::strftime(text, sizeof(text), pattern, &tm);
    return text;
}

// The clock counts nanoseconds in 64 bits (1678 to 2262): a stored year outside these would
// overflow it (found by fuzzing a damaged store).
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2200;

// Reads "YYYY-MM-DDTHH:MM:SS" plus the expected tail, with every field in range.
std::optional<std::tm> Parse(const std::string& text, const char* tail) {
    std::tm tm{};
    int consumed = 0;
    // The closing %n stores how many characters were read. Extra text leaves that count short of
    // the size, and a tail that does not match leaves it at 0, so both are refused even though six
    // numbers were read.
    std::string pattern = std::string("%4d-%2d-%2dT%2d:%2d:%2d") + tail + "%n";
    if (std::sscanf(text.c_str(), pattern.c_str(), &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    // Second 60 is let through as a leap second and rolls over into the next minute on conversion.
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 60 || tm.tm_year < kFirstYear || tm.tm_year > kLastYear)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return tm;
}

}  // namespace

SystemClock::TimePoint SystemClock::Now() {
    return Fixed() ? *Fixed() : std::chrono::system_clock::now();
}

void SystemClock::SetNow(std::optional<TimePoint> now) {
    Fixed() = now;
}

SystemClock::TimePoint SystemClock::LocalMidnight(TimePoint t) {
    std::tm tm = Local(t);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // Midnight can lie on the other side of a clock change from t, so the flag taken from t is
    // dropped and worked out anew.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

SystemClock::TimePoint SystemClock::UtcMidnight(TimePoint t) {
    std::tm tm = Utc(t);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // timegm reads the fields as UTC; mktime would shift them by the local zone.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

bool SystemClock::SameLocalDay(TimePoint a, TimePoint b) {
    std::tm x = Local(a);
    std::tm y = Local(b);
    // tm_yday is the day within the year, so together with the year it settles the date.
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

std::string SystemClock::FormatLocal(TimePoint t) {
    return Format(Local(t), "%Y-%m-%dT%H:%M:%S");
}

std::optional<SystemClock::TimePoint> SystemClock::ParseLocal(const std::string& text) {
    auto tm = Parse(text, "");
    if (!tm)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(std::mktime(&*tm));
}

std::string SystemClock::FormatUtc(TimePoint t) {
    return Format(Utc(t), "%Y-%m-%dT%H:%M:%SZ");
}

std::optional<SystemClock::TimePoint> SystemClock::ParseUtc(const std::string& text) {
    auto tm = Parse(text, "Z");
    if (!tm)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(timegm(&*tm));
}

}  // namespace platform
