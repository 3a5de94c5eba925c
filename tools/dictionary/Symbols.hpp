#pragma once

#include <string_view>
#include <vector>

#include "tools/dictionary/AffixEntry.hpp"

namespace quillrun::tools {

// Unit and chemical symbols as the sources spell them (exact case).
struct Symbols {
    // An SI or accepted unit with an optional SI prefix, with a capital past its first letter:
    // kWh, MHz, cBq, ZWb, GeV. One in lower case alone (mol, dam, bar, cal) or capitalised only
    // (German Grad) is also a word, so it is left to the sources' own markers.
    static bool IsUnit(std::string_view utf8);
    // Two or more element symbols one after another: NaCl, KMnO, CaCO.
    static bool IsChemicalFormula(std::string_view utf8);
    // Whether a hunspell prefix class is the SI prefixes (the units of a dictionary carry it).
    static bool IsUnitPrefixClass(const std::vector<AffixEntry>& prefixes);
};

}  // namespace quillrun::tools
