#pragma once

#include <cstdint>
#include <random>

#include "catalogue/LevelDescriptor.hpp"

namespace quillrun::levels {

// The board and deck of a generated level, with variety a player notices: each stage has
// a character of its own (long rows, many rows, a balanced board, or a mix), features one
// special card and mixes in others, and decks vary in size. Targets and rewards are set
// elsewhere; this picks what the level is made of.
class LevelDesigner {
public:
    enum class Character { LongRows, ManyRows, Balanced, Mixed };
    static constexpr int kMinLetters = 4;
    static constexpr int kMaxLetters = 10;
    static constexpr int kMinLines = 3;
    static constexpr int kMaxLines = 6;
    static constexpr int kMinRegularCards = 30;
    static constexpr int kMaxRegularCards = 70;

    static Character CharacterOf(int generatedStage);
    // The special card the stage features, in rotation over the six dealt kinds.
    static int FeaturedKind(int generatedStage);

    // Row length, row count, regular cards and special cards of one level.
    static LevelDescriptor Design(int generatedStage, std::mt19937& random);
};

}  // namespace quillrun::levels
