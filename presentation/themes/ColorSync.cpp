/*
 * Ties a themed element to ThemeManager while it is enabled: the theme in force is applied with no
 * fade, and later ones fade in until OnDisable disconnects.
 */
#include "presentation/themes/ColorSync.hpp"

#include "presentation/themes/ThemeManager.hpp"

namespace quillrun {
namespace {
template <typename T>
void Follow(T& element, engine::ScopedConnection& changed) {
    if (ThemeManager::Theme)
        element.AnimateGraphicToTheme(*ThemeManager::Theme, 0.0f);
    // The lambda holds the element by reference, so the connection must not outlive it.
    changed = ThemeManager::OnThemeChanged.Connect(
        [&element](const theme::Theme& theme) { element.AnimateGraphicToTheme(theme); });
}
}  // namespace

void ColorSync::OnEnable() {
    Follow(*this, changed_);
}

void ColorSync::OnDisable() {
    changed_.Disconnect();
    ColorTheme::OnDisable();
}

void ColorContrastSync::OnEnable() {
    Follow(*this, changed_);
}

void ColorContrastSync::OnDisable() {
    changed_.Disconnect();
    ColorContrast::OnDisable();
}

}  // namespace quillrun
