/*
 * Works out an element's target colour from a theme and writes it to the element's Graphic, at
 * once or through a tween held in fade_. InitTheme and the one-argument AnimateGraphicToTheme end
 * in the two-argument overload, so a subclass that overrides GetColor changes each of these paths.
 */
#include "presentation/themes/ColorTheme.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Graphic.hpp"

namespace quillrun {

void ColorTheme::Fields(engine::FieldVisitor& v) {
    v.Field("ColorType", ColorType)
        .Field("TransitionDuration", TransitionDuration)
        .Field("Transparency", Transparency);
}

engine::Graphic* ColorTheme::Graphic() const {
    return gameObject().GetComponent<engine::Graphic>();
}

void ColorTheme::InitTheme(const theme::Theme& theme) {
    _theme = theme;
    AnimateGraphicToTheme(theme);
}

void ColorTheme::InitTheme(const gamelevel::Theme& themeLevel) {
    InitTheme(theme::Theme(themeLevel));
}

void ColorTheme::AnimateGraphicToTheme(const theme::Theme& theme) {
    AnimateGraphicToTheme(theme, TransitionDuration);
}

engine::Color ColorTheme::TargetColor(const theme::Theme& theme) const {
    engine::Color target = GetColor(theme);
    target.a = Transparency;
    return target;
}

void ColorTheme::AnimateGraphicToTheme(const theme::Theme& theme, float duration) {
    auto* graphic = Graphic();
    if (!graphic)
        return;
    // An older fade still running would keep writing its own colours over the new target.
    fade_.Kill();
    engine::Color target = TargetColor(theme);
    // A disabled element gets the colour straight away, and so does a duration of zero or less.
    if (duration <= 0 || !IsActiveAndEnabled()) {
        graphic->color = target;
        return;
    }
    // The tween could outlast the graphic, so both callbacks test the reference before they use
    // it.
    engine::Ref<engine::Graphic> ref(graphic);
    fade_ = engine::Tweens::ColorTo(
                gameObject(), [ref] { return ref ? ref->color : engine::Color{}; },
                [ref](engine::Color c) {
                    if (ref)
                        ref->color = c;
                },
                target, duration)
                .SetEase(engine::Ease::Linear)
                .SetLink(*this);
}

engine::Color ColorTheme::GetColor(const theme::Theme& theme) const {
    return ColorType == quillrun::ColorType::GAME ? theme.GameColor : theme.BackgroundColor;
}

void ColorTheme::OnDisable() {
    fade_.Kill(true);
}

}  // namespace quillrun
