/*
 * Tests whether one affix entry suits a base and builds the resulting form. ApplyTo checks nothing
 * and cuts by the length of strip alone, so AppliesTo must have succeeded on the same base first.
 */
#include "tools/dictionary/AffixEntry.hpp"

namespace quillrun::tools {

bool AffixEntry::AppliesTo(const std::u32string& base, bool fullStrip) const {
    if (base.size() < strip.size() || (base.size() == strip.size() && !fullStrip))
        return false;
    if (base.size() < condition.size())
        return false;
    if (prefix) {
        if (base.compare(0, strip.size(), strip) != 0)
            return false;
        for (size_t i = 0; i < condition.size(); ++i) {
            if (!condition[i].Matches(base[i]))
                return false;
        }
    } else {
        if (base.compare(base.size() - strip.size(), strip.size(), strip) != 0)
            return false;
        // Lines the condition up with the end of the base. For [^aeiou]y, "try" gives at = 1 and
        // passes on r and y, while "play" gives at = 2 and fails on a.
        const size_t at = base.size() - condition.size();
        for (size_t i = 0; i < condition.size(); ++i) {
            if (!condition[i].Matches(base[at + i]))
                return false;
        }
    }
    return true;
}

std::u32string AffixEntry::ApplyTo(const std::u32string& base) const {
    if (prefix)
        return add + base.substr(strip.size());
    std::u32string out = base.substr(0, base.size() - strip.size());
    out += add;
    return out;
}

}  // namespace quillrun::tools
