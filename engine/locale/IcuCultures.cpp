/*
 * Answers culture questions with ICU: language, upper-casing, currency and plural forms. The calls
 * that take a tag turn it into an ICU locale afresh, so they share no state; just the list of
 * available tags is kept between calls. ICU calls do nothing once their status holds a failure,
 * which is why a status is reset before it is reused. Failures surface as plain fallbacks such as
 * "USD", "other" or empty text, not as errors.
 */
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>
#include <unicode/unum.h>

#include <algorithm>
#include <memory>

#include "engine/locale/Cultures.hpp"

namespace engine {

namespace {

// An unreadable tag falls back to the root locale's rules; null comes back when ICU cannot supply
// rules, so callers must test for it.
std::unique_ptr<icu::PluralRules> RulesOf(const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    if (U_FAILURE(status))
        locale = icu::Locale::getRoot();
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    return rules;
}

}  // namespace

std::string Cultures::LanguageOf(const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    if (U_SUCCESS(status) && locale.getLanguage()[0] != '\0')
        return locale.getLanguage();
    // Cuts at the first separator, "pt_BR" to "pt"; with no separator the whole text is returned.
    return culture.substr(0, culture.find_first_of("-_"));
}

const std::vector<std::string>& Cultures::Available() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<std::string> catalogue = [] {
        std::vector<std::string> names;
        int32_t count = 0;
        const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            std::string tag = locales[i].toLanguageTag<std::string>(status);
            if (U_SUCCESS(status) && !tag.empty())
                names.push_back(tag);
        }
        return names;
    }();
    return catalogue;
}

std::string Cultures::ToUpper(std::string_view text, const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty culture leaves the status untouched. The locale matters: "i" becomes a dotted
    // capital under "tr".
    icu::Locale locale = culture.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(culture, status);
    if (U_FAILURE(status))
        locale = icu::Locale::getRoot();
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(locale)
        .toUTF8String(upper);
    return upper;
}

std::string Cultures::CurrencyOf(const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    UChar code[8] = {};
    status = U_ZERO_ERROR;
    int32_t n = ucurr_forLocale(locale.getName(), code, 8, &status);
    if (U_FAILURE(status) || n != 3)
        return "USD";
    std::string out;
    icu::UnicodeString(code, n).toUTF8String(out);
    return out;
}

std::string Cultures::FormatCurrency(double amount, const std::string& currency, const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, locale.getName(), nullptr, &status);
    std::string out;
    if (U_SUCCESS(status)) {
        UChar iso[4] = {};
        // Copies at most three units, so the zeroed fourth always ends the code.
        for (size_t i = 0; i < 3 && i < currency.size(); ++i)
            iso[i] = static_cast<UChar>(currency[i]);
        UChar buffer[64] = {};
        // A result longer than 64 units sets a failure status, so the caller gets empty text, not
        // a cut amount.
        int32_t n = unum_formatDoubleCurrency(format, amount, iso, buffer, 64, nullptr, &status);
        if (U_SUCCESS(status))
            icu::UnicodeString(buffer, n).toUTF8String(out);
    }
    // The handle has no owning object: an early return above would leak it.
    unum_close(format);
    return out;
}

std::string Cultures::PluralCategory(long long count, const std::string& culture) {
    auto rules = RulesOf(culture);
    if (!rules)
        return "other";
    // ICU's integer overload is 32-bit; a double holds every count a screen shows exactly.
    std::string keyword;
    rules->select(static_cast<double>(count)).toUTF8String(keyword);
    return keyword;
}

std::vector<std::string> Cultures::PluralCategories(const std::string& culture) {
    auto rules = RulesOf(culture);
    if (!rules)
        return {"other"};
    std::vector<std::string> keywords;
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the enumeration ICU returns.
    std::unique_ptr<icu::StringEnumeration> names(rules->getKeywords(status));
    while (names && U_SUCCESS(status)) {
        const char* name = names->next(nullptr, status);
        if (!name)
            break;
        keywords.emplace_back(name);
    }
    // Sorted alphabetically: "one", "few", "other" would become "few", "one", "other".
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

}  // namespace engine
