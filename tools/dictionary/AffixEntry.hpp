#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quillrun::tools {

using AffixFlag = uint32_t;

// One PFX or SFX line of a hunspell affix file.
struct AffixEntry {
    // One position of a condition: any character, or one of (or none of) a set.
    struct Position {
        bool any = false;
        bool negated = false;
        std::u32string chars;
        bool Matches(char32_t c) const {
            if (any)
                return true;
            const bool found = chars.find(c) != std::u32string::npos;
            return negated ? !found : found;
        }
    };

    bool prefix = false;
    AffixFlag flag = 0;
    bool cross = false;           // may combine with an affix of the other side
    std::u32string strip;         // removed from the base
    std::u32string add;           // put in its place
    std::vector<AffixFlag> next;  // continuation flags, sorted
    std::vector<Position> condition;

    bool HasNext(AffixFlag f) const { return f != 0 && std::binary_search(next.begin(), next.end(), f); }

    // Whether the entry applies to base: condition and strip at the base's start (prefix) or
    // end (suffix); fullStrip allows stripping the whole base.
    bool AppliesTo(const std::u32string& base, bool fullStrip) const;
    // The base with the entry applied; AppliesTo must hold.
    std::u32string ApplyTo(const std::u32string& base) const;
};

}  // namespace quillrun::tools
