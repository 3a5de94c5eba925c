/*
 * Supplies what a generated stage looks like: names read from a JSON list, and colours computed
 * from the stage number. Load refuses the whole list at the first bad entry, so a caller gets
 * either a complete list or a message. ThemeOf needs no file; it turns the number into a hue and
 * lets Hex write the colours.
 */
#include "tools/levels/StageLook.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/json/JsonBinder.hpp"

namespace quillrun::levels {

namespace {

// One entry of the JSON list. The keys must match in case too, because Load reads them with exact
// names.
struct StageLookRecord {
    quillrun::Name Name;
    bool Night = false;

    static void JsonFields(auto& self, auto& field) {
        field("Name", self.Name);
        field("Night", self.Night);
    }
};

// A small list a reviewer edits by hand; anything this large is not it.
constexpr std::streamoff kMaxNamesBytes = 1 << 20;

// Expects a hue that is not negative and saturation and lightness from 0 to 1, which keeps each
// byte within 0..255. Hue 20, saturation 0.45, lightness 0.14 gives c 0.126, x 0.042 and m 0.077,
// so the result is #341e14.
std::string Hex(double hue, double saturation, double lightness) {
    // HSL to RGB, hue in degrees.
    const double c = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const double m = lightness - c / 2.0;
    auto byte = [&](double v) { return static_cast<int>(std::lround((v + m) * 255.0)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}

}  // namespace

engine::Result<std::vector<StageLook>> StageLook::Load(const std::string& path) {
    using R = engine::Result<std::vector<StageLook>>;
    // Opened at its end so that tellg gives the size before anything is read; seekg then returns
    // to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return R::Fail(fmt::format("cannot read the stage names {}", path));
    if (in.tellg() > kMaxNamesBytes)
        return R::Fail(fmt::format("{}: larger than {} bytes", path, kMaxNamesBytes));
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    auto records =
        engine::JsonBinder::Read<std::vector<StageLookRecord>>(text.str(), engine::JsonNames::Exact);
    if (!records)
        return R::Fail(fmt::format("{}: {}", path, records.Error()));
    std::vector<StageLook> looks;
    std::set<std::string> english;
    for (size_t i = 0; i < records.Value().size(); ++i) {
        const auto& record = records.Value()[i];
        const Name& n = record.Name;
        for (const std::string* text : {&n.en, &n.en_GB, &n.fr, &n.de, &n.es, &n.it, &n.pt_BR, &n.pt_PT}) {
            if (text->empty())
                return R::Fail(fmt::format("{}: [{}] \"{}\" lacks a language", path, i, n.en));
        }
        // insert reports false for a name already in the set. The comparison is exact, so names
        // differing only in case count as different.
        if (!english.insert(n.en).second)
            return R::Fail(fmt::format("{}: [{}] \"{}\" named twice", path, i, n.en));
        looks.push_back({n, record.Night});
    }
    return looks;
}

gamelevel::Theme StageLook::ThemeOf(int generatedStage, bool night) {
    // Stage 0 has hue 20; stage 3 reaches 432.524, which wraps to 72.524.
    const double hue = std::fmod(20.0 + 137.508 * generatedStage, 360.0);
    if (night)
        return {Hex(hue, 0.45, 0.14), Hex(hue, 0.75, 0.72)};
    return {Hex(hue, 0.55, 0.92), Hex(hue, 0.65, 0.38)};
}

}  // namespace quillrun::levels
