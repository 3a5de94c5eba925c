#pragma once

#include <array>
#include <string_view>

namespace quillrun {

// The kinds of card. WILDCARD is never dealt.
enum class CardType {
    REGULAR = 0,
    DOUBLE = 1,
    TRIPLE = 2,
    MORE_CARDS = 3,
    MYSTERY = 4,
    WILDCARD = 5,
    BOMB = 6,
    TRASH = 7
};

inline constexpr std::array<CardType, 8> kCardTypes = {
    CardType::REGULAR, CardType::DOUBLE,   CardType::TRIPLE, CardType::MORE_CARDS,
    CardType::MYSTERY, CardType::WILDCARD, CardType::BOMB,   CardType::TRASH};

// The enumerator's name as declared ("MORE_CARDS"); stored keys are built from it.
constexpr std::string_view CardTypeName(CardType type) {
    switch (type) {
        case CardType::REGULAR:
            return "REGULAR";
        case CardType::DOUBLE:
            return "DOUBLE";
        case CardType::TRIPLE:
            return "TRIPLE";
        case CardType::MORE_CARDS:
            return "MORE_CARDS";
        case CardType::MYSTERY:
            return "MYSTERY";
        case CardType::WILDCARD:
            return "WILDCARD";
        case CardType::BOMB:
            return "BOMB";
        case CardType::TRASH:
            return "TRASH";
    }
    return "";
}

}  // namespace quillrun
