#pragma once

#include <string>

namespace quillrun {

// The translation key of a stage's name in every language: "stages." + its Id.
std::string StageNameKey(const std::string& stageId);
// The stage's name in the device language; `fallback` (the catalogue's own name) for a
// stage the translations do not know, such as one added by a downloaded catalogue.
std::string StageName(const std::string& stageId, const std::string& fallback);

}  // namespace quillrun
