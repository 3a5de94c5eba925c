#pragma once

namespace quillrun {

// Counts of special cards in a level's deck. DoubleWord, EvenMoreCards and Wildcard
// are kept from the document but deal nothing.
struct LevelModifiers {
    int Bomb = 0;
    int Double = 0;
    int DoubleWord = 0;
    int EvenMoreCards = 0;
    int MoreCards = 0;
    int Mystery = 0;
    int Triple = 0;
    int Wildcard = 0;
    // Also the level's number of free trash-joker uses.
    int Trash = 0;

    static void JsonFields(auto& self, auto& field) {
        field("Bomb", self.Bomb);
        field("Double", self.Double);
        field("DoubleWord", self.DoubleWord);
        field("EvenMoreCards", self.EvenMoreCards);
        field("MoreCards", self.MoreCards);
        field("Mystery", self.Mystery);
        field("Triple", self.Triple);
        field("Wildcard", self.Wildcard);
        field("Trash", self.Trash);
    }
};

}  // namespace quillrun
