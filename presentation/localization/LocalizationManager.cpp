#include "presentation/localization/LocalizationManager.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace quillrun {
namespace {

std::string& Override() {
    static std::string culture;
    return culture;
}

// "fr_FR.UTF-8@euro" gives "fr-FR"; "C" and "POSIX" name no culture.
std::optional<std::string> FromPosixLocale(std::string value) {
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
    for (auto& c : value) {
        if (c == '_') c = '-';
    }
    return value;
}

}  // namespace

std::optional<std::string> LocalizationManager::DesktopCulture() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return FromPosixLocale(value);
    }
    return std::nullopt;
}

void LocalizationManager::SetLanguageOverride(std::string culture) { Override() = std::move(culture); }

std::string LocalizationManager::GetSystemIsoLanguage(bool withCountry) {
    std::string culture = !Override().empty() ? Override() : DesktopCulture().value_or("en-GB");
    if (withCountry) return culture;
    return culture.substr(0, culture.find('-'));
}

void LocalizationManager::OnInstanceCreated() {
    engine::Log::Debugf("LocalizationManager: device culture {}", GetSystemIsoLanguage(true));
}

}  // namespace quillrun
