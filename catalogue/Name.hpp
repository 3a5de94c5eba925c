#pragma once

#include <string>
#include <string_view>

namespace quillrun {

// A display name in three languages; names stages and tournaments.
struct Name {
    std::string en;
    std::string en_GB;
    std::string fr;

    // en_GB for exactly "en-GB", fr for every culture starting with "fr", en otherwise;
    // the text is returned as it is, also when empty.
    const std::string& ForISOLanguageName(std::string_view name) const;

    static void JsonFields(auto& self, auto& field) {
        field("en", self.en);
        field("en_GB", self.en_GB);
        field("fr", self.fr);
    }
};

}  // namespace quillrun
