/*
 * Reads and writes the window's place as a small JSON object. Load answers unusable content with
 * an empty optional, so a caller has one failure case to handle. Save writes the new text beside
 * the old file and swaps it in with a rename, without checking its fields against the limits Load
 * applies.
 */
#include "engine/host/WindowGeometry.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.hpp"

namespace engine {

std::optional<WindowGeometry> WindowGeometry::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // A failed size query returns the largest unsigned value, which also exceeds 4096 and ends
    // here.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > 4096)
        return std::nullopt;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto integer = [&doc](const char* name, int low, int high) -> std::optional<int> {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_number_integer())
            return std::nullopt;
        // Range-checked as long long before narrowing: 4294967396 would become 100 as an int and
        // pass for x.
        const auto value = it->get<long long>();
        if (value < low || value > high)
            return std::nullopt;
        return static_cast<int>(value);
    };
    if (!doc.is_object())
        return std::nullopt;
    auto x = integer("x", -kMaxSide, kMaxSide);
    auto y = integer("y", -kMaxSide, kMaxSide);
    auto w = integer("width", kMinWidth, kMaxSide);
    auto h = integer("height", kMinHeight, kMaxSide);
    if (!x || !y || !w || !h) {
        Log::Warningf("Host: window geometry in {} is damaged; the window opens as new", file.string());
        return std::nullopt;
    }
    WindowGeometry g{*x, *y, *w, *h, false};
    // Unlike the four numbers this one may be absent or of another type; the window is then not
    // full screen.
    if (auto it = doc.find("fullscreen"); it != doc.end() && it->is_boolean())
        g.fullscreen = it->get<bool>();
    return g;
}

bool WindowGeometry::Save(const std::filesystem::path& file) const {
    const nlohmann::ordered_json doc = {
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    const auto temporary = std::filesystem::path(file.string() + ".partial");
    {
        // The inner scope closes the stream before the rename, and the check on flush keeps a
        // partly written file from replacing the old one.
        std::ofstream out(temporary, std::ios::trunc);
        out << doc.dump() << '\n';
        if (!out.flush()) {
            Log::Warningf("Host: cannot keep the window geometry in {}", file.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warningf("Host: cannot keep the window geometry in {}: {}", file.string(), ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
