#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillrun::tools {

// quillrun-words: asks Words what the game would, after Init(CULTURE) and LoadWords(LENGTH).
//   culture NAME
//   check CULTURE LENGTH WORD...
//   words CULTURE LENGTH PREFIX
//   next CULTURE LENGTH PREFIX...
//   suggest CULTURE LENGTH [PREFIX...] [--seed N]
//   --help
// Words and prefixes are normalised as the lists are (accents folded, upper case).
// Returns the exit status: 0 done, 1 the dictionary could not answer, 2 misuse.
class WordsCommand {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace quillrun::tools
