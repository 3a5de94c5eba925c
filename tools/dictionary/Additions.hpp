#pragma once

#include <string>
#include <vector>

namespace quillrun::tools {

class WordNormaliser;

// An everyday word the sources lack, from a reviewed list, with the source that vouches for it.
struct Addition {
    std::string word;    // normalised
    std::string source;  // "Duden: App", "Le Robert: week-end", ...
};

// Reads lines "word<TAB>source" (# starts a comment) into additions. False, with the reason,
// for an unreadable file, a line without a source or a word outside the card alphabet.
bool ReadAdditions(const std::string& path, const WordNormaliser& normaliser,
                   std::vector<Addition>& additions, std::string& error);

}  // namespace quillrun::tools
