/*
 * Turns the optional `server` object of a JSON settings text into limits, starting from the
 * defaults in ServerLimits and overwriting just the members that are present. LoadServerLimits
 * reads a file and hands its text to ParseServerLimits, which passes one member after another
 * through ReadNumber. The first bad member ends that chain and leaves its message in the error;
 * the limits are then a mix of values already read and defaults, so check the error before using
 * them.
 */
#include "server/ServerLimits.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quillrun::server {
namespace {

template <typename T>
bool ReadNumber(const nlohmann::json& server, const char* name, double low, double high, T& out,
                std::string& error, std::string_view origin) {
    auto it = server.find(name);
    if (it == server.end()) {
        return true;
    }
    // Both bounds are inclusive, and they are tested on the double before the conversion, so `out`
    // never receives a number outside them. An integer limit also refuses a fraction: for threads,
    // 8 passes but 8.0 does not, since the parser stores it as a float.
    if (!it->is_number() || it->template get<double>() < low || it->template get<double>() > high ||
        (std::is_integral_v<T> && !it->is_number_integer() && !it->is_number_unsigned())) {
        error = fmt::format("{}: member server.{} must be a number from {} to {}", origin, name, low, high);
        return false;
    }
    out = it->template get<T>();
    return true;
}

}  // namespace

LimitsLoad ParseServerLimits(std::string_view settingsText, std::string_view origin) {
    LimitsLoad result;
    // With exceptions off, bad JSON comes back as a discarded value and leads to the defaults
    // without an error, as does the empty text of a file that could not be opened.
    auto doc = nlohmann::json::parse(settingsText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("server")) {
        return result;
    }
    const auto& server = doc["server"];
    if (!server.is_object()) {
        result.error = std::string(origin) + ": member server is not an object";
        return result;
    }
    ServerLimits& l = result.limits;
    std::string& e = result.error;
    (void)(ReadNumber(server, "threads", 1, 256, l.threads, e, origin) &&
           ReadNumber(server, "max_body_bytes", 1024, 16 * 1024 * 1024, l.maxBodyBytes, e, origin) &&
           ReadNumber(server, "address_per_second", 0.1, 1e6, l.addressPerSecond, e, origin) &&
           ReadNumber(server, "address_burst", 1, 1e6, l.addressBurst, e, origin) &&
           ReadNumber(server, "player_per_second", 0.1, 1e6, l.playerPerSecond, e, origin) &&
           ReadNumber(server, "player_burst", 1, 1e6, l.playerBurst, e, origin) &&
           ReadNumber(server, "listen_backlog", 16, 65535, l.listenBacklog, e, origin) &&
           ReadNumber(server, "drain_seconds", 0, 300, l.drainSeconds, e, origin) &&
           ReadNumber(server, "shutdown_seconds", 1, 600, l.shutdownSeconds, e, origin) &&
           ReadNumber(server, "document_max_age_seconds", 0, 86400, l.documentMaxAgeSeconds, e, origin));
    return result;
}

LimitsLoad LoadServerLimits(const std::string& settingsFile) {
    std::ifstream in(settingsFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseServerLimits(text.str(), settingsFile);
}

}  // namespace quillrun::server
