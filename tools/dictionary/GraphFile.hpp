#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillrun::tools {

// The compiled word-list resource the game maps (dictionary/format/WordFileFormat.hpp): the
// word graph, then the same words flattened.
class GraphFile {
public:
    // Words must be sorted (byte order) and unique. False with a reason on failure.
    static bool Write(const std::vector<std::string>& sortedWords, const std::string& path,
                      std::string& error);
    // The bytes Write puts in the file.
    static std::optional<std::vector<std::byte>> Build(const std::vector<std::string>& sortedWords,
                                                       std::string& error);
    // The graph part alone (a dawgdic dictionary followed by its guide).
    static std::optional<std::vector<std::byte>> BuildGraph(const std::vector<std::string>& sortedWords,
                                                            std::string& error);
    // Every word of the graph of a file in graph order, or nothing when it cannot be read.
    static std::optional<std::vector<std::string>> Read(const std::string& path);
};

}  // namespace quillrun::tools
