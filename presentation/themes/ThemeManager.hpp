#pragma once

#include <optional>

#include "base/services/AInGameSingleton.hpp"
#include "catalogue/Theme.hpp"
#include "engine/core/Event.hpp"
#include "presentation/themes/Theme.hpp"

namespace quillrun {

// Watches the current game's theme record and announces its colours when it changes.
class ThemeManager : public AInGameSingleton<ThemeManager> {
public:
    // The colours in force; none until the first game theme is seen.
    static std::optional<theme::Theme> Theme;
    // The record last turned into Theme.
    static std::optional<gamelevel::Theme> GameTheme;
    static engine::Event<const theme::Theme&> OnThemeChanged;

    // One pass of the watch: true when Theme was replaced (and the event raised).
    static bool Refresh();
    static void Reset();

    std::string TypeName() const override { return "ThemeManager"; }

protected:
    void Update() override { Refresh(); }
};

}  // namespace quillrun
