#include "presentation/localization/LocalizationManager.hpp"


#include <cstdlib>
#include <stdexcept>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/locale/Cultures.hpp"
#include "presentation/localization/StringExtension.hpp"

namespace quillrun {
namespace {

std::string& Override() {
    static std::string culture;
    return culture;
}

LocalizationManager::LocaleQuery& Query() {
    static LocalizationManager::LocaleQuery query;
    return query;
}

// "fr_FR.UTF-8@euro" gives "fr-FR"; "C" and "POSIX" name no culture.
std::optional<std::string> FromPosixLocale(std::string value) {
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return std::nullopt;
    for (auto& c : value) {
        if (c == '_')
            c = '-';
    }
    return value;
}

std::string LanguageOf(const std::string& culture) {
    return engine::Cultures::LanguageOf(culture);
}

// Member names match exactly, else without regard to case.
const nlohmann::json* FindMember(const nlohmann::json& node, const std::string& name) {
    if (auto it = node.find(name); it != node.end())
        return &*it;
    auto lower = [](std::string s) {
        for (auto& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = lower(name);
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (lower(it.key()) == wanted)
            return &*it;
    }
    return nullptr;
}

}  // namespace

LocalizationManager::LocalizationManager() {
    RegisterAll(Translations);
}

void LocalizationManager::RegisterAll(Table& table) {
    table.clear();
    AddNeutral(table, "en", "en");
    AddNeutral(table, "fr", "fr");
    AddNeutral(table, "it", "it");
    AddNeutral(table, "es", "es");
    AddNeutral(table, "de", "de");
    AddSpecific(table, "pt-BR", "pt-BR");
    AddSpecific(table, "pt-PT", "pt-PT");
    AddNeutral(table, "pt", "pt");
}

void LocalizationManager::AddNeutralLanguage(const std::string& isoLanguageName,
                                             const std::string& explicitDictionary) {
    AddNeutral(Translations, isoLanguageName,
               explicitDictionary.empty() ? isoLanguageName : explicitDictionary);
}

void LocalizationManager::AddSpecificLanguage(const std::string& isoLanguageName,
                                              const std::string& explicitDictionary) {
    AddSpecific(Translations, isoLanguageName,
                explicitDictionary.empty() ? isoLanguageName : explicitDictionary);
}

void LocalizationManager::AddNeutral(Table& table, const std::string& isoLanguageName,
                                     const std::string& file) {
    auto document = LoadLanguage(file);
    const auto& catalogue = CultureCatalogue();
    const auto& languages = CatalogueLanguages();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& culture = catalogue[i];
        if (languages[i] != isoLanguageName)
            continue;
        if (table.contains(culture))
            break;
        table.emplace(culture, document);
    }
}

void LocalizationManager::AddSpecific(Table& table, const std::string& isoLanguageName,
                                      const std::string& file) {
    ENGINE_ASSERT(!table.contains(isoLanguageName),
                  "LocalizationManager: a culture is registered once; remove the second registration");
    table.emplace(isoLanguageName, LoadLanguage(file));
}

std::shared_ptr<DeferredDocument> LocalizationManager::LoadLanguage(const std::string& filename) {
    return std::make_shared<DeferredDocument>(filename);
}

const std::vector<std::string>& LocalizationManager::CultureCatalogue() {
    return engine::Cultures::Available();
}

// The two-letter language of each catalogue entry, in catalogue order.
const std::vector<std::string>& LocalizationManager::CatalogueLanguages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> codes;
        for (const auto& culture : CultureCatalogue())
            codes.push_back(LanguageOf(culture));
        return codes;
    }();
    return languages;
}

LocalizationManager::Table& LocalizationManager::CurrentTable() {
    if (auto* instance = Instance())
        return instance->Translations;
    static Table fallback = [] {
        Table table;
        RegisterAll(table);
        return table;
    }();
    return fallback;
}

std::optional<std::string> LocalizationManager::DesktopCulture() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return FromPosixLocale(value);
    }
    return std::nullopt;
}

void LocalizationManager::SetLanguageOverride(std::string culture) {
    Override() = std::move(culture);
}

std::string LocalizationManager::GetSystemIsoLanguage(bool withCountry) {
    std::string culture = !Override().empty() ? Override() : DesktopCulture().value_or("en-GB");
    if (withCountry)
        return culture;
    return LanguageOf(culture);
}

void LocalizationManager::SetLocaleQuery(LocaleQuery query) {
    Query() = std::move(query);
}

std::string LocalizationManager::GetSystemIsoLanguageWithoutCountry() {
    std::optional<std::string> culture = Query() ? Query()() : DesktopCulture();
    if (!culture)
        return DEFAULT_ISO_LANGUAGE;
    return LanguageOf(*culture);
}

std::string LocalizationManager::GetString(std::vector<std::string> pathComponents,
                                           const nlohmann::json& jToken) {
    if (pathComponents.empty())
        throw std::invalid_argument("invalid path");
    const nlohmann::json* node = &jToken;
    for (size_t i = 0; i < pathComponents.size(); ++i) {
        if (!node->is_object()) {
            throw std::runtime_error("Localization: member " + pathComponents[i] + " asked below a text");
        }
        node = FindMember(*node, pathComponents[i]);
        if (!node)
            return kMissingTranslation;
    }
    if (!node->is_string())
        throw std::runtime_error("Localization: key ends on a group, not a text");
    return node->get<std::string>();
}

std::string LocalizationManager::RawString(const std::string& path, const std::string& isoLanguageName,
                                           bool& languageMissing) {
    Table& table = CurrentTable();
    auto entry = table.end();
    if (isoLanguageName.empty()) {
        // A culture with a file of its own (pt-BR) reads it; the others share their language's.
        entry = table.find(GetSystemIsoLanguage(true));
        if (entry == table.end())
            entry = table.find(GetSystemIsoLanguage(false));
    } else {
        entry = table.find(isoLanguageName);
    }
    languageMissing = entry == table.end();
    if (languageMissing)
        return kLanguageMissing;
    const nlohmann::json& root = entry->second->Value();
    std::vector<std::string> components;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        components.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return GetString(std::move(components), root);
}

std::string LocalizationManager::GetString(const std::string& path, const std::string& isoLanguageName) {
    bool languageMissing = false;
    std::string text = RawString(path, isoLanguageName, languageMissing);
    if (languageMissing)
        return text;
    return StringExtension::TranslateIosInterpolation(text, kIdentifiersPattern);
}

std::string LocalizationManager::GetUpperString(const std::string& path, const std::string& isoLanguageName) {
    return ToUpper(GetString(path, isoLanguageName), GetSystemIsoLanguage(true));
}

std::string LocalizationManager::GetStringInsideBracketValue(const std::string& path,
                                                             const std::string& isoLanguageName) {
    bool languageMissing = false;
    std::string text = RawString(path, isoLanguageName, languageMissing);
    if (languageMissing)
        return text;
    text = StringExtension::TranslateIosInterpolation(text, kIdentifiersWithoutBrackets);
    size_t open = text.find_first_of("[]");
    if (open == std::string::npos)
        return {};
    size_t close = text.find_first_of("[]", open + 1);
    return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string LocalizationManager::ToUpper(const std::string& text, const std::string& culture) {
    return engine::Cultures::ToUpper(text, culture);
}

void LocalizationManager::OnInstanceCreated() {
    engine::Log::Debugf("LocalizationManager: device culture {}, {} culture names registered",
                        GetSystemIsoLanguage(true), Translations.size());
}

}  // namespace quillrun
