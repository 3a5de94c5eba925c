/*
 * Gives a special card its kind, letter and appearance. The look depends on two values,
 * ModifierType and dropped_, and ApplyLook rebuilds it from them whenever one changes: on offer
 * the badge shows the kind's picture, and after the drop the card itself takes the kind's colour.
 * Letters for trash and mystery cards come from the game session. GoTo switches to the board look
 * first and then hands over to the play shared with ordinary cards.
 */
#include "play/ModifierCell.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "play/CharacterFlipper.hpp"
#include "play/GameManager.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"

namespace quillrun {

void ModifierCell::Fields(engine::FieldVisitor& v) {
    v.Field("DoubleWordSprite", DoubleWordSprite)
        .Field("TripleSprite", TripleSprite)
        .Field("MoreCardsSprite", MoreCardsSprite)
        .Field("MysterySprite", MysterySprite)
        .Field("BombSprite", BombSprite)
        .Field("ModifierBackground", ModifierBackground)
        .Field("CellBackground", CellBackground)
        .Field("Label", Label);
}

// The look is applied again after the base class has started, so the kind's colours have the last
// word over anything set there.
void ModifierCell::Start() {
    LetterCell::Start();
    ApplyLook();
}

void ModifierCell::SetModifierType(CardType modifierType) {
    ModifierType = modifierType;
    ApplyLook();
}

std::string ModifierCell::Description() const {
    switch (ModifierType) {
        case CardType::DOUBLE:
            return "X2";
        case CardType::TRIPLE:
            return "X3";
        default:
            return {};
    }
}

// A trash card treats the given letter as a suggestion and may end up with another, chosen against
// the words now in the rows. Other kinds keep the letter they are given.
void ModifierCell::SetCharacter(char c) {
    if (ModifierType == CardType::TRASH)
        c = TrashLetter(WordList::GetWords(), c);
    LetterCell::SetCharacter(c);
}

char ModifierCell::TrashLetter(const std::vector<std::string>& rowWords, char suggested) {
    return GameManager::Session().TrashLetter(rowWords, suggested);
}

std::optional<char> ModifierCell::MysteryLetter(const std::string& word) {
    return GameManager::Session().MysteryLetter(word);
}

// The work is in a static coroutine that takes handles by value, so its frame holds a Ref to the
// card and not a bare this pointer across the await.
engine::Task<void> ModifierCell::GoTo(engine::Ref<WordRow> wordRow) {
    return PlayModifier(engine::Ref<ModifierCell>(this), wordRow);
}

engine::Task<void> ModifierCell::PlayModifier(engine::Ref<ModifierCell> self, engine::Ref<WordRow> wordRow) {
    // A mystery card takes its letter from the session's placement, which reveals it.
    self->dropped_ = true;
    // The board look comes before PlayOn is awaited, so the card is already out of its offer look
    // while that runs.
    self->ApplyStyleAfterDrop();
    co_await PlayOn(self, wordRow);
}

void ModifierCell::ApplyStyleAfterDrop() {
    dropped_ = true;
    ApplyLook();
}

namespace {
constexpr engine::Color kDoubleColor{0.25f, 0.73f, 0.65f, 1};
constexpr engine::Color kTripleColor{0.87f, 0.0f, 0.13f, 1};
constexpr engine::Color kMoreCardsColor{0.27f, 0.22f, 0.52f, 1};
constexpr engine::Color kClear{0, 0, 0, 0};
}  // namespace

// Kinds without a colour fall through to white, the card colour ApplyLook also uses for them on
// the board.
engine::Color ModifierCell::KindColor(CardType kind) {
    switch (kind) {
        case CardType::DOUBLE:
            return kDoubleColor;
        case CardType::TRIPLE:
            return kTripleColor;
        case CardType::MORE_CARDS:
            return kMoreCardsColor;
        default:
            return CharacterFlipper::kWhite;
    }
}

void ModifierCell::ApplyLook() {
    if (ModifierType == CardType::TRASH)
        return;  // the template's own look
    // Must precede the reads of Flipper and ModifierBackground below. Calling it here lets
    // SetModifierType apply a look without relying on Start having run.
    ResolveParts();
    auto* flipper = Flipper.Get();
    auto* badge = ModifierBackground.Get();
    const engine::Color kindColor = KindColor(ModifierType);
    std::string sprite;
    switch (ModifierType) {
        case CardType::DOUBLE:
            sprite = DoubleWordSprite;
            break;
        case CardType::TRIPLE:
            sprite = TripleSprite;
            break;
        case CardType::MORE_CARDS:
            sprite = MoreCardsSprite;
            break;
        case CardType::MYSTERY:
            sprite = MysterySprite;
            break;
        case CardType::BOMB:
            sprite = BombSprite;
            break;
        default:
            break;
    }
    if (!dropped_) {
        if (badge) {
            badge->SetActive(true);
            if (auto* image = badge->GetComponent<engine::Image>())
                image->SetSprite(sprite);
        }
        // On offer the card is white and the letter takes the kind's colour. A mystery card's
        // letter is fully transparent, so it stays hidden until the drop, and a bomb's is white on
        // white.
        engine::Color letter = ModifierType == CardType::MYSTERY ? kClear
                               : ModifierType == CardType::BOMB  ? CharacterFlipper::kWhite
                                                                 : kindColor;
        if (flipper)
            flipper->SetDefaultColors(CharacterFlipper::kWhite, letter);
        return;
    }
    // These are the kinds for which KindColor has a colour of its own; a new coloured kind has to
    // be added in both places.
    bool tinted = ModifierType == CardType::DOUBLE || ModifierType == CardType::TRIPLE ||
                  ModifierType == CardType::MORE_CARDS;
    // On the board the kind keeps its corner mark (two dots, three dots, a plus), so it is
    // told by shape and not by the tint alone.
    if (badge)
        badge->SetActive(tinted);
    if (flipper) {
        // The colours swap at the drop: a DOUBLE goes from a green letter on white to a white
        // letter on green. A mystery or bomb card becomes black on white, which makes its letter
        // readable.
        flipper->SetDefaultColors(tinted ? kindColor : CharacterFlipper::kWhite,
                                  tinted ? CharacterFlipper::kWhite : CharacterFlipper::kBlack);
    }
}

}  // namespace quillrun
