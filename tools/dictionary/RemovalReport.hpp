#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/dictionary/Additions.hpp"
#include "tools/dictionary/DropRules.hpp"

namespace quillrun::tools {

// What the rules left out of a list and what the reviewed lists added, for a reviewer to read:
// one line "rule<TAB>WORD<TAB>what showed it" per removed word, then "added<TAB>WORD<TAB>source".
struct RemovalReport {
    static bool Write(const std::string& path, const std::vector<DropRules::Removal>& removals,
                      const std::vector<Addition>& additions, std::string& error);

    // A written report read back: the words of each section ("abbreviation", ..., "added").
    using Sections = std::map<std::string, std::vector<std::string>>;
    static std::optional<Sections> Read(const std::string& path);
};

}  // namespace quillrun::tools
