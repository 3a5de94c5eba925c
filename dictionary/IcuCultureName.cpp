/*
 * Turns a culture name into its canonical tag and parent with ICU, checking language and region
 * against ICU's ISO lists because a well-formed tag can parse without naming real codes.
 */
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>

#include "dictionary/CultureName.hpp"

namespace quillrun {

namespace {

bool InList(const char* const* list, const char* code) {
    // The code lists end with a null pointer.
    for (; *list; ++list) {
        if (std::strcmp(*list, code) == 0)
            return true;
    }
    return false;
}

std::string TagOf(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::string tag = locale.toLanguageTag<std::string>(status);
    // The root locale's tag is und; it becomes empty, as for the invariant culture.
    return U_FAILURE(status) || tag == "und" ? std::string() : tag;
}

}  // namespace

std::optional<CultureName> ResolveCultureName(std::string_view name) {
    if (name.empty())
        return CultureName{};
    std::string tag(name);
    std::replace(tag.begin(), tag.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
        return std::nullopt;
    if (!InList(uloc_getISOLanguages(), locale.getLanguage()))
        return std::nullopt;
    if (*locale.getCountry() != '\0' && !InList(uloc_getISOCountries(), locale.getCountry()))
        return std::nullopt;
    CultureName culture{TagOf(locale), {}};
    char parent[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    // ICU cuts the last part off the name: fr_CA gives fr, while fr gives an empty text and so no
    // parent.
    uloc_getParent(locale.getName(), parent, sizeof(parent), &status);
    if (U_SUCCESS(status) && parent[0] != '\0')
        culture.parent = TagOf(icu::Locale(parent));
    return culture;
}

}  // namespace quillrun
