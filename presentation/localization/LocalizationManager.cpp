/*
 * Maps culture names to deferred translation documents and answers text lookups from them. A
 * lookup picks the document by culture, splits the dotted key, walks the JSON members and then
 * rewrites the placeholders; plural lookups choose a form between the walk and the rewriting.
 * Files are read at the first lookup that needs them, not at registration. The language override
 * and the locale query live outside the instance, so they can be set before one exists. An
 * unregistered culture or an absent key gives a marker text, while a key that ends on an ordinary
 * group or an unreadable file throws.
 */
#include "presentation/localization/LocalizationManager.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/locale/Cultures.hpp"
#include "presentation/localization/StringExtension.hpp"

namespace quillrun {
namespace {

// A static inside the function is built on the first call, so code that runs before any instance
// exists can use it.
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
    // Without "." or "@" the search gives npos and substr keeps the whole value; ".UTF-8" alone
    // leaves nothing and counts as no culture.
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
    // The exact match goes first so that, of two keys differing only in case, the one asked for
    // wins.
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

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        // For the last component dot is npos, and substr clips the oversized length to the end of
        // the text. An empty path gives one empty component, never an empty list.
        components.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos)
            return components;
        start = dot + 1;
    }
}

// The node at the end of the walk, null when a member is missing.
const nlohmann::json* WalkTo(const std::vector<std::string>& pathComponents, const nlohmann::json& jToken) {
    if (pathComponents.empty())
        throw std::invalid_argument("invalid path");
    const nlohmann::json* node = &jToken;
    for (const auto& component : pathComponents) {
        // An absent name is answered with null, but a name asked below a text is a mistake in the
        // key and throws.
        if (!node->is_object())
            throw std::runtime_error("Localization: member " + component + " asked below a text");
        node = FindMember(*node, component);
        if (!node)
            return nullptr;
    }
    return node;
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
    // pt-BR and pt-PT come before pt because AddSpecific asserts that its name is absent, while
    // AddNeutral stops at a name already present. With pt first, its walk over the catalogue could
    // take pt-BR and the assertion would fail.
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
    // One loader is shared by all the cultures added in this call, so the file is parsed at most
    // once for them.
    auto document = LoadLanguage(file);
    const auto& catalogue = CultureCatalogue();
    const auto& languages = CatalogueLanguages();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& culture = catalogue[i];
        if (languages[i] != isoLanguageName)
            continue;
        // Stopping here leaves later cultures of the language unregistered; when one of them is
        // the device culture, Document falls back to the bare language code.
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
    // Derived once for the process. The entries must stay in step with the catalogue, since
    // AddNeutral reads both lists with the same index.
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
    // Built on first use and separate from any instance's table, so languages added to an instance
    // do not show up here.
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
        // The first variable that is not empty decides, even when it names no culture: LC_ALL=C
        // with LANG=fr_FR gives none.
        if (value && *value)
            return FromPosixLocale(value);
    }
    return std::nullopt;
}

void LocalizationManager::SetLanguageOverride(std::string culture) {
    Override() = std::move(culture);
}

std::string LocalizationManager::GetSystemIsoLanguage(bool withCountry) {
    // The override wins over the desktop locale, and en-GB stands in when neither names a culture.
    // With the override "pt-BR" the result is "pt-BR", or "pt" without the country.
    std::string culture = !Override().empty() ? Override() : DesktopCulture().value_or("en-GB");
    if (withCountry)
        return culture;
    return LanguageOf(culture);
}

void LocalizationManager::SetLocaleQuery(LocaleQuery query) {
    Query() = std::move(query);
}

std::string LocalizationManager::GetSystemIsoLanguageWithoutCountry() {
    // Query() returns the stored function and the second pair of parentheses runs it. The language
    // override plays no part here.
    std::optional<std::string> culture = Query() ? Query()() : DesktopCulture();
    if (!culture)
        return DEFAULT_ISO_LANGUAGE;
    return LanguageOf(*culture);
}

std::string LocalizationManager::GetString(std::vector<std::string> pathComponents,
                                           const nlohmann::json& jToken) {
    const nlohmann::json* node = WalkTo(pathComponents, jToken);
    if (!node)
        return kMissingTranslation;
    if (!node->is_string())
        throw std::runtime_error("Localization: key ends on a group, not a text");
    return node->get<std::string>();
}

const nlohmann::json* LocalizationManager::Document(const std::string& isoLanguageName) {
    Table& table = CurrentTable();
    auto entry = table.end();
    if (isoLanguageName.empty()) {
        // A culture with a file of its own (pt-BR) reads it; the others share their language's.
        entry = table.find(GetSystemIsoLanguage(true));
        if (entry == table.end())
            entry = table.find(GetSystemIsoLanguage(false));
    } else {
        // A culture named by the caller must match a table name exactly; only the device culture
        // gets the second try by language.
        entry = table.find(isoLanguageName);
    }
    return entry == table.end() ? nullptr : &entry->second->Value();
}

std::string LocalizationManager::RawString(const std::string& path, const std::string& isoLanguageName,
                                           bool& languageMissing) {
    const nlohmann::json* root = Document(isoLanguageName);
    // The flag lets callers tell the marker from a real translation and return it without
    // converting placeholders.
    languageMissing = root == nullptr;
    if (languageMissing)
        return kLanguageMissing;
    return GetString(SplitPath(path), *root);
}

bool LocalizationManager::IsPluralGroup(const nlohmann::json& node) {
    if (!node.is_object() || !node.contains("other"))
        return false;
    static const std::set<std::string> categories = {"zero", "one", "two", "few", "many", "other"};
    // One foreign name or nested object is enough to refuse: a group holding "other" and "title"
    // is an ordinary group. Case matters in these names.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!categories.contains(it.key()) || !it->is_string())
            return false;
    }
    return true;
}

std::string LocalizationManager::PluralCategory(long long count, const std::string& culture) {
    return engine::Cultures::PluralCategory(count, culture);
}

std::vector<std::string> LocalizationManager::PluralCategories(const std::string& culture) {
    return engine::Cultures::PluralCategories(culture);
}

std::string LocalizationManager::GetPluralString(const std::string& path, long long count,
                                                 const std::string& isoLanguageName) {
    const nlohmann::json* root = Document(isoLanguageName);
    if (!root)
        return kLanguageMissing;
    const nlohmann::json* node = WalkTo(SplitPath(path), *root);
    if (!node)
        return kMissingTranslation;
    std::string text;
    if (node->is_string()) {
        text = node->get<std::string>();
    } else if (IsPluralGroup(*node)) {
        const std::string culture = isoLanguageName.empty() ? GetSystemIsoLanguage(true) : isoLanguageName;
        auto form = node->find(PluralCategory(count, culture));
        // IsPluralGroup has established that "other" exists and is a text, so at() finds it. In
        // English a count of 1 takes "one" if the group has it, and 5 takes "other".
        text = (form != node->end() ? *form : node->at("other")).get<std::string>();
    } else {
        throw std::runtime_error("Localization: key ends on a group, not a text");
    }
    return StringExtension::TranslateIosInterpolation(text, kIdentifiersPattern);
}

std::string LocalizationManager::GetCountString(const std::string& path, long long count,
                                                const std::string& isoLanguageName) {
    std::string text = GetPluralString(path, count, isoLanguageName);
    const std::string number = std::to_string(count);
    // The search resumes after the inserted digits. Only "{0}" is filled: "%d of %d" arrives as
    // "{0} of {1}" and becomes "3 of {1}" for a count of 3.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

std::string LocalizationManager::GetString(const std::string& path, const std::string& isoLanguageName) {
    bool languageMissing = false;
    std::string text = RawString(path, isoLanguageName, languageMissing);
    if (languageMissing)
        return text;
    return StringExtension::TranslateIosInterpolation(text, kIdentifiersPattern);
}

std::string LocalizationManager::GetUpperString(const std::string& path, const std::string& isoLanguageName) {
    // Placeholders are converted before upper-casing; in the other order "%d" would become "%D"
    // and no longer match the pattern.
    return ToUpper(GetString(path, isoLanguageName), GetSystemIsoLanguage(true));
}

std::string LocalizationManager::GetStringInsideBracketValue(const std::string& path,
                                                             const std::string& isoLanguageName) {
    bool languageMissing = false;
    std::string text = RawString(path, isoLanguageName, languageMissing);
    if (languageMissing)
        return text;
    // The full pattern would turn the bracketed part itself into a placeholder, so the one without
    // brackets is used and the brackets survive for the search below.
    text = StringExtension::TranslateIosInterpolation(text, kIdentifiersWithoutBrackets);
    size_t open = text.find_first_of("[]");
    if (open == std::string::npos)
        return {};
    size_t close = text.find_first_of("[]", open + 1);
    // "Tap [here] now" opens at 4 and closes at 9, which gives 4 characters from 5, "here".
    // Without a second bracket the rest of the text is taken.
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
