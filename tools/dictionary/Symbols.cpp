#include "tools/dictionary/Symbols.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "tools/dictionary/Utf.hpp"

namespace quillrun::tools {
namespace {

// da before d, so the longest prefix is tried first.
constexpr std::array<std::string_view, 26> kPrefixes = {
    "Q", "R", "Y",        "Z",        "E", "P", "T", "G", "M", "k", "h", "da", "d",
    "c", "m", "\xC2\xB5", "\xCE\xBC", "u", "n", "p", "f", "a", "z", "y", "r",  "q"};

constexpr std::array<std::string_view, 44> kUnits = {
    "m",   "g",  "s",  "A",  "K",   "mol", "cd", "Hz",  "N",  "Pa",  "J",   "W", "C",   "V",  "F",
    "S",   "Wb", "T",  "H",  "lm",  "lx",  "Bq", "Gy",  "Sv", "kat", "L",   "l", "t",   "eV", "Da",
    "rad", "sr", "Wh", "VA", "var", "bar", "Ci", "cal", "b",  "B",   "bit", "o", "Ohm", "VAr"};

constexpr std::array<std::string_view, 118> kElements = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl",
    "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se",
    "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er",
    "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At",
    "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No",
    "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

bool Contains(auto& table, std::string_view text) {
    return std::find(table.begin(), table.end(), text) != table.end();
}

// A capital past the first letter beside a lower-case one: a capitalised word (German Grad,
// degree) is no unit; MHz, kWh and cBq are.
bool SymbolCase(std::string_view utf8) {
    bool upper = false, lower = false;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        upper = upper || (i > 0 && c >= 'A' && c <= 'Z');
        lower = lower || (c >= 'a' && c <= 'z');
    }
    return upper && lower;
}

// Whether the rest of text is a run of element symbols, each a capital and at most one more
// letter in lower case; counts them.
bool Elements(std::string_view text, size_t& count) {
    if (text.empty())
        return true;
    for (size_t length : {size_t{2}, size_t{1}}) {
        if (text.size() >= length && Contains(kElements, text.substr(0, length))) {
            ++count;
            if (Elements(text.substr(length), count))
                return true;
            --count;
        }
    }
    return false;
}

}  // namespace

bool Symbols::IsUnit(std::string_view utf8) {
    if (!SymbolCase(utf8))
        return false;
    if (Contains(kUnits, utf8))
        return true;
    for (std::string_view prefix : kPrefixes) {
        if (utf8.starts_with(prefix) && Contains(kUnits, utf8.substr(prefix.size())))
            return true;
    }
    return false;
}

bool Symbols::IsChemicalFormula(std::string_view utf8) {
    size_t count = 0;
    return Elements(utf8, count) && count >= 2;
}

bool Symbols::IsUnitPrefixClass(const std::vector<AffixEntry>& prefixes) {
    // A class that adds most of kilo, mega, giga, milli, micro, nano is the SI prefixes.
    size_t found = 0;
    for (std::string_view wanted : {"k", "M", "G", "m", "\xC2\xB5", "n"}) {
        const std::u32string add = Utf::Decode(wanted);
        found += std::any_of(prefixes.begin(), prefixes.end(),
                             [&](const AffixEntry& entry) { return entry.prefix && entry.add == add; });
    }
    return found >= 5;
}

}  // namespace quillrun::tools
