/*
 * Reads a word list line by line into normalised words paired with their sources, stopping at the
 * first bad line.
 */
#include "tools/dictionary/Additions.hpp"

#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {

// Appends to additions without clearing it, so entries read before a failing line remain there.
bool ReadAdditions(const std::string& path, const WordNormaliser& normaliser,
                   std::vector<Addition>& additions, std::string& error) {
    const auto lines = SourceReader::ReadPlainList(path);
    if (!lines) {
        error = "cannot read " + path;
        return false;
    }
    for (const auto& line : *lines) {
        if (line.starts_with('#'))
            continue;
        const size_t tab = line.find('\t');
        // Without a tab this takes the whole line, and the empty source then fails the check
        // below.
        const std::string spelling = line.substr(0, tab);
        const std::string source = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        auto word = normaliser.Normalise(spelling);
        if (!word || source.find_first_not_of(" \t") == std::string::npos) {
            error = path + ": \"" + line + "\" is not WORD<tab>SOURCE";
            return false;
        }
        additions.push_back({std::move(*word), source});
    }
    return true;
}

}  // namespace quillrun::tools
