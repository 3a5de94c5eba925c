#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillrun::tools {

// The build-time word-graph compiler behind quillrun-dictc:
//   quillrun-dictc --output GRAPH [--min-length N] [--keep-capitalised] [--within GRAPH]
//                  (--list FILE | --stems DIC)...
// Entries of every source are filtered, normalised to A-Z and merged; --within keeps only the
// words another compiled graph holds. Returns the process exit status (2 for misuse).
class DictionaryCompiler {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace quillrun::tools
