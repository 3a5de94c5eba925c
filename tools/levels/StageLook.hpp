#pragma once

#include <string>
#include <vector>

#include "catalogue/Name.hpp"
#include "catalogue/Theme.hpp"
#include "engine/core/Result.hpp"

namespace quillrun::levels {

// A generated stage's name in every language and whether it is a night stage (dark
// background, bright game colour).
struct StageLook {
    quillrun::Name name;
    bool night = false;

    // The reviewed list of names (tools/levels/stage-names.json): every language filled,
    // English names unique.
    static engine::Result<std::vector<StageLook>> Load(const std::string& path);
    // The colour pair of the generated stage counted from 0: hues a golden angle apart, so
    // neighbours never look alike and no pair repeats.
    static gamelevel::Theme ThemeOf(int generatedStage, bool night);
};

}  // namespace quillrun::levels
