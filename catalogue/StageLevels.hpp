#pragma once

#include <string>
#include <vector>

#include "catalogue/LevelDescriptor.hpp"
#include "catalogue/Name.hpp"
#include "catalogue/Theme.hpp"

namespace quillrun {

// One stage: an element of the catalogue document's root array.
struct StageLevels {
    // Paid when the stage is finished and the next one unlocks.
    int FreeCoinCount = 0;
    std::string Id;
    // In play order; never empty in a valid catalogue.
    std::vector<LevelDescriptor> Levels;
    quillrun::Name Name;
    gamelevel::Theme Theme;

    static void JsonFields(auto& self, auto& field) {
        field("FreeCoinCount", self.FreeCoinCount);
        field("Id", self.Id);
        field("Levels", self.Levels);
        field("Name", self.Name);
        field("Theme", self.Theme);
    }
};

}  // namespace quillrun
