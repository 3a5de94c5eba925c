#pragma once

#include <optional>
#include <string>

#include "app/services/AInGameSingleton.hpp"

namespace quillrun {

// Resolves the device culture; translations of every text come with the localization work.
class LocalizationManager : public AInGameSingleton<LocalizationManager> {
public:
    // The device culture as "fr-FR" (withCountry) or "fr".
    static std::string GetSystemIsoLanguage(bool withCountry);
    // A culture chosen by the player or a test instead of the desktop locale; empty clears it.
    static void SetLanguageOverride(std::string culture);
    // The desktop locale (LC_ALL, then LC_MESSAGES, then LANG) as a culture name, if set.
    static std::optional<std::string> DesktopCulture();

protected:
    void OnInstanceCreated() override;
};

}  // namespace quillrun
