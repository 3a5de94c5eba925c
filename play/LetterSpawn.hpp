#pragma once

#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"
#include "rules/GameEvent.hpp"

namespace quillrun {

class GameLevel;
class LetterCell;
struct Tournament;

// The deck and the card on offer. The deck holds only card kinds; a card's letter is
// chosen when it is dealt. Game state is class-wide; the instance holds the two card
// templates, and dealt cards appear under its object (at the deck).
class LetterSpawn : public AInGameSingleton<LetterSpawn> {
public:
    static constexpr float kOfferScale = 1.7f;

    // Views of the game session's deck: element 0 is the top card.
    static std::vector<CardType>& Cards;
    // Requested kinds for the next deals, first element first.
    static std::vector<CardType>& PreferedCards;
    static engine::Ref<LetterCell> CurrentLetter;
    static engine::Event<LetterCell*> LetterReadyForPickEvent;

    // Scene data: the regular card and the special card templates.
    engine::TemplateRef Letter;
    engine::TemplateRef Modifier;

    // Builds and shuffles the new game's deck (the session's, from this level's rules).
    static void LoadLevel(const GameLevel& level);
    static void LoadLevel(const Tournament& tournament);
    // Appends cards at the bottom and shows the deck display again.
    static std::vector<CardType>& AddCards(int count, CardType cardType);
    static void AddCardTypeRequest(CardType cardType, int count);
    // Deals the next card with this letter; fails with EmptyDeckError when none is left.
    static engine::Task<engine::Ref<LetterCell>> SpawnLetter(char c);
    // Puts the card the session dealt (a CardDealt event) on offer; nothing is drawn here.
    static engine::Ref<LetterCell> Present(const rules::GameEvent& dealt);
    static bool RemoveCard(CardType cardType);
    static int ClearCards(const std::vector<CardType>& cardTypes);
    // Reshuffles keeping one regular card at the bottom.
    static std::vector<CardType>& ShuffleDeck();
    static bool CanUseLetter();
    static void Clean();
    static void UnsetCurrentLetter();

    // The suggested letter for these row words (a fallback when no row can continue), drawn
    // by the game session.
    static char Suggest(const std::vector<std::string>& partialWords);

    static void Reset();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "LetterSpawn"; }

private:
    static void BeginDeal();
    // A new card of this kind at the deck, from the scene's templates.
    static LetterCell& MakeCard(CardType kind);
    // The card is on offer: at the offer's scale, announced, and handed to the pick listeners.
    static void Offer(LetterCell& cell, const rules::GameEvent& dealt);
};

}  // namespace quillrun
