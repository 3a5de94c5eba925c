#pragma once

#include <optional>

#include "engine/object/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "presentation/themes/ColorType.hpp"
#include "presentation/themes/Theme.hpp"

namespace engine {
class Graphic;
}

namespace quillrun {

// Colours its element's graphic with one of a theme's colours, fading to it.
// Scene fields: ColorType (0 background, 1 game), TransitionDuration, Transparency.
class ColorTheme : public engine::Component {
public:
    quillrun::ColorType ColorType = quillrun::ColorType::BACKGROUND;
    float TransitionDuration = 0.2f;
    float Transparency = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ColorTheme"; }

    // A theme given explicitly (a tournament card, a ranking line): kept and faded to.
    void InitTheme(const theme::Theme& theme);
    void InitTheme(const gamelevel::Theme& themeLevel);
    void AnimateGraphicToTheme(const theme::Theme& theme);
    virtual void AnimateGraphicToTheme(const theme::Theme& theme, float duration);
    virtual engine::Color GetColor(const theme::Theme& theme) const;
    // What the fade ends on: GetColor with Transparency as its opacity.
    engine::Color TargetColor(const theme::Theme& theme) const;

protected:
    engine::Graphic* Graphic() const;
    void OnDisable() override;

    std::optional<theme::Theme> _theme;

private:
    engine::Tween fade_;
};

}  // namespace quillrun
