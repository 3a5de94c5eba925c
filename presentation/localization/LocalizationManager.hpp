#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "presentation/localization/DeferredDocument.hpp"

namespace quillrun {

// Every visible text: translations of the device language, looked up by dotted keys
// ("common.points-format") with their placeholders turned into "{0}", "{1}", ...
// Lookups are class-wide and reach the live instance (or, before any exists, a table of
// the same languages kept for the process).
class LocalizationManager : public AInGameSingleton<LocalizationManager> {
public:
    static constexpr const char* DEFAULT_ISO_LANGUAGE = "en";
    static constexpr const char* kLanguageMissing = "language missing";
    static constexpr const char* kMissingTranslation = "missing translation";
    // Tokens that become positional placeholders at lookup.
    static constexpr const char* kIdentifiersPattern = R"(%d|%@|%li|\[.*?\])";
    static constexpr const char* kIdentifiersWithoutBrackets = "%d|%@";

    // Culture name ("fr", "fr-CA", "pt-BR") to its document; several names share one.
    std::map<std::string, std::shared_ptr<DeferredDocument>> Translations;

    LocalizationManager();

    // The device culture as "fr-FR" (withCountry) or its two-letter language "fr".
    static std::string GetSystemIsoLanguage(bool withCountry);
    // A culture chosen by the player or a test instead of the desktop locale; empty clears it.
    static void SetLanguageOverride(std::string culture);
    // The desktop locale (LC_ALL, then LC_MESSAGES, then LANG) as a culture name, if set.
    static std::optional<std::string> DesktopCulture();

    // The system's default locale's language, through the locale query (desktop: the
    // environment); DEFAULT_ISO_LANGUAGE when it gives none. Errors of the query pass through.
    static std::string GetSystemIsoLanguageWithoutCountry();
    using LocaleQuery = std::function<std::optional<std::string>()>;
    // Replaces the locale query (tests); an empty function restores the desktop one.
    static void SetLocaleQuery(LocaleQuery query);

    // The converted text of `path` in `isoLanguageName` (device language when empty).
    static std::string GetString(const std::string& path, const std::string& isoLanguageName = {});
    // GetString upper-cased with the device culture's rules.
    static std::string GetUpperString(const std::string& path, const std::string& isoLanguageName = {});
    // The inside of the first "[...]" of the translation; empty when it has none.
    static std::string GetStringInsideBracketValue(const std::string& path,
                                                   const std::string& isoLanguageName = {});
    // The walk from `node` along member names. Throws "invalid path" on an empty list, and
    // when a name goes below a text or the walk ends on an object.
    static std::string GetString(std::vector<std::string> pathComponents, const nlohmann::json& jToken);
    // The text of `path` for `count`: a group of plural forms ({"one": ..., "other": ...})
    // gives the form of the count's category in the language's rules, "other" when the group
    // lacks it; a plain text serves every count. Placeholders as in GetString.
    static std::string GetPluralString(const std::string& path, long long count,
                                       const std::string& isoLanguageName = {});
    // GetPluralString with every "{0}" replaced by the count ("3 words").
    static std::string GetCountString(const std::string& path, long long count,
                                      const std::string& isoLanguageName = {});
    // ICU's plural category of `count` in `culture`: "zero", "one", "two", "few", "many", "other".
    static std::string PluralCategory(long long count, const std::string& culture);
    // Every category ICU's rules give for `culture`, sorted.
    static std::vector<std::string> PluralCategories(const std::string& culture);
    // Whether a translation node is a group of plural forms: texts under category names only,
    // "other" among them.
    static bool IsPluralGroup(const nlohmann::json& node);
    // Upper-cases with the rules of a culture ("tr-TR" dots its i).
    static std::string ToUpper(const std::string& text, const std::string& culture);

    // A deferred loader of "Translations/" + filename; reads nothing.
    static std::shared_ptr<DeferredDocument> LoadLanguage(const std::string& filename);
    // Registers a language and every culture of the catalogue with that two-letter code,
    // up to the first one already registered.
    void AddNeutralLanguage(const std::string& isoLanguageName, const std::string& explicitDictionary = {});
    // Registers one culture name; registering a name twice is a mistake.
    void AddSpecificLanguage(const std::string& isoLanguageName, const std::string& explicitDictionary = {});

    // The culture names of the platform catalogue, neutral and regional, in its order.
    static const std::vector<std::string>& CultureCatalogue();

protected:
    void OnInstanceCreated() override;

private:
    static const std::vector<std::string>& CatalogueLanguages();
    using Table = std::map<std::string, std::shared_ptr<DeferredDocument>>;
    static void RegisterAll(Table& table);
    static void AddNeutral(Table& table, const std::string& isoLanguageName, const std::string& file);
    static void AddSpecific(Table& table, const std::string& isoLanguageName, const std::string& file);
    // The live instance's table, else the process-wide one.
    static Table& CurrentTable();
    // The translations of a culture (the device's when empty), null when none is registered.
    static const nlohmann::json* Document(const std::string& isoLanguageName);
    // Steps 1-5 of a lookup: the raw text, "language missing" or "missing translation".
    static std::string RawString(const std::string& path, const std::string& isoLanguageName,
                                 bool& languageMissing);
};

}  // namespace quillrun
