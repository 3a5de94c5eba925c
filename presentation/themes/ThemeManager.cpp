/*
 * Turns the current game's pair of colour texts into colours once per change and tells the
 * listeners; with no record, the last theme stays in force.
 */
#include "presentation/themes/ThemeManager.hpp"

#include "play/GameManager.hpp"

namespace quillrun {

std::optional<theme::Theme> ThemeManager::Theme;
std::optional<gamelevel::Theme> ThemeManager::GameTheme;
engine::Event<const theme::Theme&> ThemeManager::OnThemeChanged;

namespace theme {
Theme::Theme(const gamelevel::Theme& record)
    : GameColor(engine::Color::FromHtml(record.GameColor).value_or(engine::Color{})),
      BackgroundColor(engine::Color::FromHtml(record.BackgroundColor).value_or(engine::Color{})) {}
}  // namespace theme

bool ThemeManager::Refresh() {
    auto record = GameManager::Theme();
    // Records are copies here, so the same stage is recognised by its colour texts.
    if (!record || (GameTheme && GameTheme->BackgroundColor == record->BackgroundColor &&
                    GameTheme->GameColor == record->GameColor))
        return false;
    GameTheme = *record;
    Theme = theme::Theme(*record);
    // Both fields are set before the event, so a listener that reads them sees the new theme.
    OnThemeChanged.Invoke(*Theme);
    return true;
}

void ThemeManager::Reset() {
    Theme.reset();
    // With this cleared, the next Refresh announces a record even if its colours are unchanged.
    GameTheme.reset();
    OnThemeChanged.RemoveAllListeners();
}

}  // namespace quillrun
