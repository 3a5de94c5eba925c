#pragma once

#include <string_view>

namespace quillrun::tools {

// Whether an upper-case word is a Roman numeral of 1 to 3999 in the standard subtractive form
// (XIV, CCCL, CDXL, MIX; not IIII, IC, DID or LIVID).
bool IsRomanNumeral(std::string_view word);

}  // namespace quillrun::tools
