// The browser's side of engine::Cultures: the page's Intl, which the browser carries
// anyway, instead of ICU and its data in the download.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/locale/Cultures.hpp"

namespace engine {

namespace {

// Strings made by the page are handed over in memory the program frees.
std::string Take(char* text) {
    if (!text)
        return {};
    // Copied before the page's buffer is freed.
    std::string out(text);
    std::free(text);
    return out;
}

// One entry point for all questions to the page; `what` picks the question and decides what a, b
// and amount mean. Lists come back joined by newlines. An exception that no inner try handles
// becomes an empty string, which callers treat as "no answer". The result is allocated with
// malloc, so it has to go through Take.
EM_JS(char*, IntlAnswer, (int what, const char* a, const char* b, double amount), {
    var first = UTF8ToString(a);
    var second = UTF8ToString(b);
    var out = "";
    try {
        if (what == 0) {
            out = new Intl.Locale(first).language;
        } else if (what == 1) {
            try {
                // An empty culture becomes undefined, which selects the browser's default locale;
                // a malformed tag throws and falls back to the mapping that ignores locale.
                out = first.toLocaleUpperCase(second || undefined);
            } catch (e) {
                out = first.toUpperCase();
            }
        } else if (what == 2) {
            out = new Intl.NumberFormat(second, {style : "currency", currency : first}).format(amount);
        } else if (what == 3) {
            // Every two-letter language and region Intl can name, each language alone and
            // with every region: a superset of the cultures the browser has data for.
            var codes = function(type) {
                // With fallback "none" an unknown code yields undefined instead of the code
                // itself, which is how the loop below tells the two apart.
                var names = new Intl.DisplayNames(["en"], {type : type, fallback : "none"});
                var found = [];
                for (var i = 0; i < 26; ++i)
                    for (var j = 0; j < 26; ++j) {
                        // 97 is the letter a, so i = 3 and j = 4 give "de", or "DE" when regions
                        // are asked for. All 676 pairs are tried.
                        var code = String.fromCharCode(97 + i, 97 + j);
                        if (type == "region")
                            code = code.toUpperCase();
                        try {
                            if (names.of(code) !== undefined)
                                found.push(code);
                        } catch (e) {
                        }
                    }
                return found;
            };
            var regions = codes("region");
            var tags = [];
            // Gives "de" first, then "de-" with each region found.
            codes("language").forEach(function(language) {
                tags.push(language);
                regions.forEach(function(region) { tags.push(language + "-" + region); });
            });
            out = tags.join("\n");
        } else if (what == 4 || what == 5) {
            // An empty or unknown culture has the root's rules: "other" alone, as ICU gives.
            var rules = null;
            if (second) {
                try {
                    rules = new Intl.PluralRules(second);
                } catch (e) {
                }
            }
            // For English, an amount of 1 selects "one" and 2 selects "other"; question 5 lists
            // both.
            if (what == 4)
                out = rules ? rules.select(amount) : "other";
            else
                out = rules ? rules.resolvedOptions().pluralCategories.join("\n") : "other";
        }
    } catch (e) {
        out = "";
    }
    var size = lengthBytesUTF8(out) + 1;
    var text = _malloc(size);
    stringToUTF8(out, text, size);
    return text;
});

// Intl names no currency for a culture: the regions the game is sold in, by their region.
std::string RegionCurrency(const std::string& region) {
    static const char* const kEuro[] = {"AT", "BE", "CY", "DE", "EE", "ES", "FI", "FR", "GR", "HR",
                                        "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PT", "SI", "SK"};
    // The comparison is case-sensitive: "AT" gives EUR, while "at" matches nothing and ends at the
    // USD default.
    for (const char* code : kEuro) {
        if (region == code)
            return "EUR";
    }
    static const std::pair<const char*, const char*> kOthers[] = {
        {"GB", "GBP"}, {"US", "USD"}, {"CA", "CAD"}, {"CH", "CHF"}, {"BR", "BRL"},
        {"AU", "AUD"}, {"MX", "MXN"}, {"AR", "ARS"}, {"JP", "JPY"}};
    for (const auto& [code, currency] : kOthers) {
        if (region == code)
            return currency;
    }
    return "USD";
}

}  // namespace

// Intl rejects a tag such as "de_AT", so the answer is empty and the text before the first
// separator is used: "de". Without a separator the whole string is returned.
std::string Cultures::LanguageOf(const std::string& culture) {
    std::string language = Take(IntlAnswer(0, culture.c_str(), "", 0));
    return language.empty() ? culture.substr(0, culture.find_first_of("-_")) : language;
}

const std::vector<std::string>& Cultures::Available() {
    // Built on the first call and kept for the rest of the run, since the page tries every code
    // pair to make it. If the page gives no answer, the list is empty.
    static const std::vector<std::string> catalogue = [] {
        std::vector<std::string> names;
        std::istringstream lines(Take(IntlAnswer(3, "", "", 0)));
        for (std::string line; std::getline(lines, line);)
            names.push_back(line);
        return names;
    }();
    return catalogue;
}

std::string Cultures::ToUpper(std::string_view text, const std::string& culture) {
    // A string_view need not end in a zero, hence the copy. The temporary lives until the full
    // expression ends, after the page has read it.
    return Take(IntlAnswer(1, std::string(text).c_str(), culture.c_str(), 0));
}

std::string Cultures::CurrencyOf(const std::string& culture) {
    // The last separator counts, so a script in the middle is skipped: "en-Latn-GB" gives GB and
    // then GBP. A culture without a region, such as "de", gives USD.
    const auto dash = culture.find_last_of("-_");
    return dash == std::string::npos ? "USD" : RegionCurrency(culture.substr(dash + 1));
}

std::string Cultures::FormatCurrency(double amount, const std::string& currency, const std::string& culture) {
    return Take(IntlAnswer(2, currency.c_str(), culture.c_str(), amount));
}

// The count travels as a double, exact up to 2^53.
std::string Cultures::PluralCategory(long long count, const std::string& culture) {
    std::string category = Take(IntlAnswer(4, "", culture.c_str(), static_cast<double>(count)));
    return category.empty() ? "other" : category;
}

std::vector<std::string> Cultures::PluralCategories(const std::string& culture) {
    std::vector<std::string> categories;
    std::istringstream lines(Take(IntlAnswer(5, "", culture.c_str(), 0)));
    for (std::string line; std::getline(lines, line);)
        categories.push_back(line);
    if (categories.empty())
        return {"other"};
    // Sorted by name, so the order does not depend on how the browser lists them.
    std::sort(categories.begin(), categories.end());
    return categories;
}

}  // namespace engine
