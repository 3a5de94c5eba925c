/*
 * Deals cards for the class-wide game state, leaving the deck's rules to the game session.
 * SpawnLetter asks the session for a card and plays the resulting events; Present turns a dealt
 * card into an object, records it as CurrentLetter and offers it to the pick listeners. The deck
 * exists twice, as the session's data and as the copy in GameManager::Shown() that the display
 * follows, so a change to one does not reach the other by itself.
 */
#include "play/LetterSpawn.hpp"

#include <algorithm>

#include "catalogue/GameLevel.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "play/CardDeck.hpp"
#include "play/EmptyDeckError.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/ModifierCell.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

// These references are bound once, during static initialisation, to vectors inside the session's
// data. They stay valid only while Data() keeps returning the same object, so refill that object
// in place and do not replace it.
std::vector<CardType>& LetterSpawn::Cards = GameManager::Session().Data().deck;
std::vector<CardType>& LetterSpawn::PreferedCards = GameManager::Session().Data().preferred;
engine::Ref<LetterCell> LetterSpawn::CurrentLetter;
engine::Event<LetterCell*> LetterSpawn::LetterReadyForPickEvent;

void LetterSpawn::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("Letter", Letter).Field("Modifier", Modifier);
}

// The session of the game was made from the level's rules: it builds the deck.
void LetterSpawn::LoadLevel(const GameLevel&) {
    BeginDeal();
}

void LetterSpawn::LoadLevel(const Tournament&) {
    BeginDeal();
}

// A refusal is logged and does not stop the method: the shown state is still copied from the
// session and the counter still appears. The copy has to come after the session's BeginDeal, or
// the display would keep the previous deck.
void LetterSpawn::BeginDeal() {
    if (auto begun = GameManager::Session().BeginDeal(); !begun)
        engine::Log::Errorf("LetterSpawn: {}", begun.refusal);
    GameManager::Shown() = GameManager::Session().Data();
    // The counter hid itself when the last game emptied the deck; a new deck shows it.
    CardDeck::Show();
}

std::vector<CardType>& LetterSpawn::AddCards(int count, CardType cardType) {
    for (int i = 0; i < count; ++i)
        Cards.push_back(cardType);
    // Cards added from outside the game's actions show at once.
    GameManager::Shown().deck = Cards;
    CardDeck::Show();
    return Cards;
}

// New requests go in front of older ones: with BOMB waiting, asking for two DOUBLE gives DOUBLE,
// DOUBLE, BOMB. The clamp matters because a negative count cast to size_t would become a huge
// number; with it, such a count inserts nothing.
void LetterSpawn::AddCardTypeRequest(CardType cardType, int count) {
    PreferedCards.insert(PreferedCards.begin(), static_cast<size_t>(std::max(count, 0)), cardType);
}

// Takes out one card, the match nearest the top, and returns false when the kind is absent.
// Shown().deck is not updated here.
bool LetterSpawn::RemoveCard(CardType cardType) {
    auto it = std::find(Cards.begin(), Cards.end(), cardType);
    if (it == Cards.end())
        return false;
    Cards.erase(it);
    return true;
}

// Removes every card of the listed kinds and returns how many went: REGULAR, BOMB, TRASH, BOMB
// cleared of BOMB returns 2.
int LetterSpawn::ClearCards(const std::vector<CardType>& cardTypes) {
    auto removed = std::erase_if(Cards, [&cardTypes](CardType t) {
        return std::find(cardTypes.begin(), cardTypes.end(), t) != cardTypes.end();
    });
    return static_cast<int>(removed);
}

std::vector<CardType>& LetterSpawn::ShuffleDeck() {
    GameManager::Session().ShuffleDeck();
    return Cards;
}

engine::Task<engine::Ref<LetterCell>> LetterSpawn::SpawnLetter(char c) {
    // The session takes the card from the deck and gives a trash card its letter; the end of
    // the deck is the game's actions' own.
    auto deal = GameManager::Session().DealCard(c);
    if (!deal || deal.events.empty())
        throw EmptyDeckError();
    // CurrentLetter is read after this await, because the card is put there by Present.
    co_await GameManager::ShowStep(GameManager::Act(std::move(deal)), {});
    co_return CurrentLetter;
}

engine::Ref<LetterCell> LetterSpawn::Present(const rules::GameEvent& dealt) {
    LetterCell& cell = MakeCard(dealt.card);
    CurrentLetter = &cell;
    // The qualified call bypasses ModifierCell's override, which would choose a trash card's
    // letter again and lose the one the session dealt.
    cell.LetterCell::SetCharacter(dealt.letter);
    // CurrentLetter and the letter are set before the offer, so a pick listener already finds both
    // in place.
    Offer(cell, dealt);
    return engine::Ref<LetterCell>(&cell);
}

void LetterSpawn::Offer(LetterCell& cell, const rules::GameEvent& dealt) {
    cell.gameObject().transform().localScale = {kOfferScale, kOfferScale};
    GameManager::Announce(dealt);
    LetterReadyForPickEvent.Invoke(&cell);
}

LetterCell& LetterSpawn::MakeCard(CardType kind) {
    LetterSpawn* spawn = Instance();
    if (!spawn)
        throw std::runtime_error("LetterSpawn: no deck in the scene to deal from");
    const auto& templ = kind == CardType::REGULAR ? spawn->Letter : spawn->Modifier;
    auto made = engine::SceneManager::Current().Instantiate(templ, &spawn->gameObject());
    if (!made)
        throw std::runtime_error("LetterSpawn: card template " + templ.name + ": " + made.Error());
    engine::GameObject* object = made.Value().Get();
    auto* cell = object ? object->GetComponent<LetterCell>() : nullptr;
    if (!cell)
        throw std::runtime_error("LetterSpawn: card template " + templ.name + " has no LetterCell");
    if (kind != CardType::REGULAR) {
        auto* special = dynamic_cast<ModifierCell*>(cell);
        if (!special)
            throw std::runtime_error("LetterSpawn: template " + templ.name + " has no ModifierCell");
        // The kind is set before the card is handed back, since the template carries a default
        // kind and look.
        special->SetModifierType(kind);
    }
    return *cell;
}

bool LetterSpawn::CanUseLetter() {
    auto* letter = CurrentLetter.Get();
    return letter && !letter->IsLocked();
}

// Destroys the card on offer as well as forgetting it; UnsetCurrentLetter forgets it and leaves
// the object alive, for a card that lives on elsewhere.
void LetterSpawn::Clean() {
    if (auto* letter = CurrentLetter.Get())
        engine::GameObject::Destroy(letter->gameObject());
    CurrentLetter.Reset();
    GameManager::Shown().current.reset();
}

void LetterSpawn::UnsetCurrentLetter() {
    CurrentLetter.Reset();
    GameManager::Shown().current.reset();
}

char LetterSpawn::Suggest(const std::vector<std::string>& partialWords) {
    return GameManager::Session().SuggestLetter(partialWords);
}

void LetterSpawn::Reset() {
    Cards.clear();
    PreferedCards.clear();
    CurrentLetter.Reset();
    LetterReadyForPickEvent.RemoveAllListeners();
}

}  // namespace quillrun
