#pragma once

#include <string>

#include "play/LetterCell.hpp"

namespace quillrun {

// A dealt special card: a letter card with a kind and a look of its own.
class ModifierCell : public LetterCell {
public:
    CardType ModifierType = CardType::DOUBLE;
    // Scene data: the kind pictures (resource paths) and the parts that show them.
    std::string DoubleWordSprite;
    std::string TripleSprite;
    std::string MoreCardsSprite;
    std::string MysterySprite;
    std::string BombSprite;
    engine::Ref<engine::GameObject> ModifierBackground;
    engine::Ref<engine::GameObject> CellBackground;
    engine::Ref<engine::GameObject> Label;

    void SetModifierType(CardType modifierType);
    // The look of the card once it stands in a row.
    void ApplyStyleAfterDrop();

    engine::Task<void> GoTo(engine::Ref<WordRow> wordRow) override;
    void SetCharacter(char c) override;
    std::string Description() const override;
    CardType GetModifier() const override { return ModifierType; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ModifierCell"; }

    // The letter a mystery card takes on this row word: the next letter of one of the
    // longest possible words, at random; none when the word cannot continue.
    static std::optional<char> MysteryLetter(const std::string& word);
    // The colour a played card of this kind takes on the board (white for the kinds without one).
    static engine::Color KindColor(CardType kind);
    // The letter of a trash card: one that follows no row word, preferring common letters.
    static char TrashLetter(const std::vector<std::string>& rowWords, char suggested);

protected:
    void Start() override;

private:
    static engine::Task<void> PlayModifier(engine::Ref<ModifierCell> self, engine::Ref<WordRow> wordRow);
    void ApplyLook();
    bool dropped_ = false;
};

}  // namespace quillrun
