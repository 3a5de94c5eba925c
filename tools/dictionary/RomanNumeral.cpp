#include "tools/dictionary/RomanNumeral.hpp"

#include <array>
#include <string>

namespace quillrun::tools {
namespace {

// One decimal place: the digits 1 to 9 written with its one, five and ten letters.
bool TakeDigit(std::string_view& word, char one, char five, char ten) {
    const std::array<std::string, 9> digits = {
        std::string{one},
        std::string{one, one},
        std::string{one, one, one},
        std::string{one, five},
        std::string{five},
        std::string{five, one},
        std::string{five, one, one},
        std::string{five, one, one, one},
        std::string{one, ten},
    };
    // Longest first, so VIII is not read as V then a stray III.
    size_t best = 0;
    for (const auto& digit : digits) {
        if (digit.size() > best && word.starts_with(digit))
            best = digit.size();
    }
    word.remove_prefix(best);
    return best > 0;
}

}  // namespace

bool IsRomanNumeral(std::string_view word) {
    if (word.empty())
        return false;
    size_t thousands = 0;
    while (thousands < word.size() && word[thousands] == 'M')
        ++thousands;
    if (thousands > 3)
        return false;
    word.remove_prefix(thousands);
    TakeDigit(word, 'C', 'D', 'M');
    TakeDigit(word, 'X', 'L', 'C');
    TakeDigit(word, 'I', 'V', 'X');
    return word.empty();
}

}  // namespace quillrun::tools
