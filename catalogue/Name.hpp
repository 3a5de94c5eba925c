#pragma once

#include <string>
#include <string_view>

namespace quillrun {

// A display name in the game's languages; names stages and tournaments. Tournament
// documents carry only en, en_GB and fr.
struct Name {
    std::string en;
    std::string en_GB;
    std::string fr;
    std::string de;
    std::string es;
    std::string it;
    std::string pt_BR;
    std::string pt_PT;

    // en_GB for exactly "en-GB", fr for every culture starting with "fr", en otherwise;
    // those three are returned as they are, also when empty. German, Spanish, Italian and
    // Portuguese cultures get their own text, or en where the record has none.
    const std::string& ForISOLanguageName(std::string_view name) const;

    static void JsonFields(auto& self, auto& field) {
        field("en", self.en);
        field("en_GB", self.en_GB);
        field("fr", self.fr);
        field("de", self.de);
        field("es", self.es);
        field("it", self.it);
        field("pt_BR", self.pt_BR);
        field("pt_PT", self.pt_PT);
    }
};

}  // namespace quillrun
