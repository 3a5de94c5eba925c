/*
 * Picks the text of a display name for a culture name, trying exact and prefix matches in turn.
 * The result refers to a member, so it lives no longer than the Name.
 */
#include "catalogue/Name.hpp"

namespace quillrun {

namespace {

const std::string& OrEnglish(const std::string& text, const std::string& en) {
    return text.empty() ? en : text;
}

}  // namespace

const std::string& Name::ForISOLanguageName(std::string_view name) const {
    if (name == "en-GB") {
        return en_GB;
    }
    if (name.starts_with("fr")) {
        return fr;
    }
    if (name.starts_with("de")) {
        return OrEnglish(de, en);
    }
    if (name.starts_with("es")) {
        return OrEnglish(es, en);
    }
    if (name.starts_with("it")) {
        return OrEnglish(it, en);
    }
    // Must precede the "pt" prefix test, which would otherwise catch "pt-PT" and return the
    // Brazilian text.
    if (name == "pt-PT") {
        return OrEnglish(pt_PT, en);
    }
    if (name.starts_with("pt")) {
        return OrEnglish(pt_BR, en);
    }
    return en;
}

}  // namespace quillrun
