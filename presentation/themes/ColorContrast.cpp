#include "presentation/themes/ColorContrast.hpp"

#include <cmath>

#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

bool ColorContrast::ShouldBeDark(const engine::Color& c) {
    double brightness = 76.245 * c.r + 149.685 * c.g + 29.07 * c.b;
    // Colours are floats: an 8-bit grey of 180 must read as 180, not a hair above it.
    return std::round(brightness * 1000.0) / 1000.0 > 180.0;
}

void ColorContrast::Fields(engine::FieldVisitor& v) {
    ColorTheme::Fields(v);
    v.Field("DarkColor", DarkColor).Field("LightColor", LightColor);
}

engine::Color ColorContrast::GetColor(const theme::Theme& theme) const {
    return ShouldBeDark(ColorTheme::GetColor(theme)) ? DarkColor : LightColor;
}

}  // namespace quillrun
