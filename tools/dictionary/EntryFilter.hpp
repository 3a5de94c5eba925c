#pragma once

#include <string_view>

namespace quillrun::tools {

// Which raw list entries may become words, judged before normalisation (case still visible).
struct EntryFilter {
    // German writes every noun with a capital, so there a capital does not mark a proper noun.
    bool keepCapitalised = false;

    // Proper nouns (a capital first letter), abbreviations (no lower-case letter at all) and
    // possessives ('s) are left out.
    bool Keep(std::string_view utf8) const;
};

}  // namespace quillrun::tools
