#include "presentation/themes/ColorContrast.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

bool ColorContrast::ShouldBeDark(const engine::Color& c) {
    return 76.245f * c.r + 149.685f * c.g + 29.07f * c.b > 180.0f;
}

void ColorContrast::Fields(engine::FieldVisitor& v) {
    ColorTheme::Fields(v);
    v.Field("DarkColor", DarkColor).Field("LightColor", LightColor);
}

engine::Color ColorContrast::GetColor(const theme::Theme& theme) const {
    return ShouldBeDark(ColorTheme::GetColor(theme)) ? DarkColor : LightColor;
}

}  // namespace quillrun
