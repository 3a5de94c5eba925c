#pragma once

#include <string>

namespace quillrun {

// One line of a tournament ranking. A ranking document that omits a member leaves
// the placeholder value, which is shown as such.
struct Rank {
    // Player name.
    std::string U = "Pemrik";
    // 1 for the best.
    int R = 1;
    // Score.
    int S = 134250;
    // Avatar id.
    int A = 112;

    static void JsonFields(auto& self, auto& field) {
        field("U", self.U);
        field("R", self.R);
        field("S", self.S);
        field("A", self.A);
    }
};

}  // namespace quillrun
