#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Culture data as the platform knows it: ICU on the desktop, the browser's Intl in a page.
class Cultures {
public:
    // The two-letter language of a tag, or what precedes its first separator.
    static std::string LanguageOf(const std::string& culture);
    // Every culture the platform has data for, as tags.
    static const std::vector<std::string>& Available();
    // Upper-cased by the culture's rules (the root's when empty or unknown).
    static std::string ToUpper(std::string_view text, const std::string& culture = {});
    // The ISO 4217 code of the culture's currency; "USD" when it has none.
    static std::string CurrencyOf(const std::string& culture);
    // An amount of that currency as the culture writes it; empty when it cannot.
    static std::string FormatCurrency(double amount, const std::string& currency, const std::string& culture);
    // The culture's plural category of a count ("one", "few", "other"...); "other" when the
    // culture is empty or unknown.
    static std::string PluralCategory(long long count, const std::string& culture);
    // Every category the culture's rules can give, sorted; {"other"} when it has none.
    static std::vector<std::string> PluralCategories(const std::string& culture);
};

}  // namespace engine
