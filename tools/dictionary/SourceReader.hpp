#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillrun::tools {

// Reads the raw entries of the word sources, still in their own spelling.
class SourceReader {
public:
    // A plain word list: one entry a line.
    static std::optional<std::vector<std::string>> ReadPlainList(const std::string& path);
    // The stems of a hunspell .dic file (its first line is a count; flags and fields dropped).
    static std::optional<std::vector<std::string>> ReadHunspellStems(const std::string& path);
};

}  // namespace quillrun::tools
