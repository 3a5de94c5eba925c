#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillrun::tools {

// The word-graph resource: a dawgdic dictionary followed by its guide, as the game reads it.
class GraphFile {
public:
    // Words must be sorted (byte order) and unique. False with a reason on failure.
    static bool Write(const std::vector<std::string>& sortedWords, const std::string& path,
                      std::string& error);
    // Every word of a graph file in graph order, or nothing when it cannot be read.
    static std::optional<std::vector<std::string>> Read(const std::string& path);
};

}  // namespace quillrun::tools
