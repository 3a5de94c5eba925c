#pragma once

#include <string>
#include <vector>

#include "catalogue/StageLevels.hpp"

namespace quillrun::levels {

// The catalogue document as the shipped file lays it out: a line per stage's own members
// and a line per level, members in reading order, so a diff shows levels, not noise.
std::string CatalogueText(const std::vector<StageLevels>& stages);

}  // namespace quillrun::levels
