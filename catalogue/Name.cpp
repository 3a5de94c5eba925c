/*
 * Picks the text for a culture; the returned reference points into this Name.
 */
#include "catalogue/Name.hpp"

namespace quillrun {

const std::string& Name::ForISOLanguageName(std::string_view name) const {
    if (name == "en-GB") {
        return en_GB;
    }
    if (name.starts_with("fr")) {
        return fr;
    }
    return en;
}

}  // namespace quillrun
