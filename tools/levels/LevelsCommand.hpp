#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quillrun::levels {

// quillrun-levels generate|check: the exit status (0 done, 1 failed, 2 bad command line),
// with results on `out` and one line per problem on `err`.
int RunLevelsCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace quillrun::levels
