#include "tools/levels/LevelDesigner.hpp"

#include <algorithm>
#include <array>

namespace quillrun::levels {

namespace {

// A number from lo to hi inclusive. std::mt19937 is the same everywhere; the standard
// distributions are not, so a seed gives the same catalogue on any library.
int Between(std::mt19937& random, int lo, int hi) {
    return lo + static_cast<int>(random() % static_cast<std::uint32_t>(hi - lo + 1));
}

// The counts of LevelModifiers that the deck deals, in the featured rotation's order.
constexpr int kKinds = 6;
int& Count(LevelModifiers& m, int kind) {
    std::array<int*, kKinds> counts{&m.Double, &m.MoreCards, &m.Triple, &m.Mystery, &m.Bomb, &m.Trash};
    return *counts[static_cast<size_t>(kind)];
}

}  // namespace

LevelDesigner::Character LevelDesigner::CharacterOf(int generatedStage) {
    constexpr std::array<Character, 4> kOrder{Character::Balanced, Character::LongRows, Character::Mixed,
                                              Character::ManyRows};
    return kOrder[static_cast<size_t>(generatedStage) % kOrder.size()];
}

int LevelDesigner::FeaturedKind(int generatedStage) {
    // Five apart so that the featured kind and the character do not repeat together.
    return (generatedStage * 5) % kKinds;
}

LevelDescriptor LevelDesigner::Design(int generatedStage, std::mt19937& random) {
    LevelDescriptor level;
    switch (CharacterOf(generatedStage)) {
        case Character::LongRows:
            level.LetterCount = Between(random, 8, kMaxLetters);
            level.LineCount = Between(random, kMinLines, 4);
            break;
        case Character::ManyRows:
            level.LetterCount = Between(random, 5, 6);
            level.LineCount = Between(random, 5, kMaxLines);
            break;
        case Character::Balanced:
            level.LetterCount = Between(random, 6, 8);
            level.LineCount = Between(random, 4, 5);
            break;
        case Character::Mixed:
            level.LetterCount = Between(random, kMinLetters, kMaxLetters);
            level.LineCount = Between(random, kMinLines, kMaxLines);
            break;
    }
    // A deck of one to one and a half boards (the later hand-made stages deal about one), at
    // least a card per row and one, and short enough that a level stays a few minutes long.
    const int board = level.LetterCount * level.LineCount;
    const int tenths = Between(random, 10, 15);
    level.CardCount =
        std::clamp(board * tenths / 10, std::max(kMinRegularCards, level.LineCount + 1), kMaxRegularCards);

    LevelModifiers& m = level.Modifiers;
    const int featured = FeaturedKind(generatedStage);
    Count(m, featured) = Between(random, 1, 3);
    const int others = Between(random, 1, 2);
    for (int i = 0; i < others; ++i) {
        const int kind = Between(random, 0, kKinds - 1);
        if (kind != featured)
            Count(m, kind) += Between(random, 1, 2);
    }
    // The trash count is also the free bins: two are plenty.
    m.Trash = std::min(m.Trash, 2);
    return level;
}

}  // namespace quillrun::levels
