#pragma once

#include "presentation/themes/ColorTheme.hpp"

namespace quillrun {

// Text and icons over a themed surface: dark over a bright theme colour, light otherwise.
// Scene fields: those of ColorTheme, DarkColor, LightColor.
class ColorContrast : public ColorTheme {
public:
    engine::Color DarkColor{0.1f, 0.06f, 0.24f, 1};
    engine::Color LightColor{1, 1, 1, 1};

    // Luma of the colour on a 0-255 scale above 180.
    static bool ShouldBeDark(const engine::Color& c);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ColorContrast"; }
    engine::Color GetColor(const theme::Theme& theme) const override;
};

}  // namespace quillrun
