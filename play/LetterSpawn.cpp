#include "play/LetterSpawn.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameLevel.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "play/CardDeck.hpp"
#include "play/EmptyDeckError.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/ModifierCell.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

std::vector<CardType> LetterSpawn::Cards;
std::vector<CardType> LetterSpawn::PreferedCards;
engine::Ref<LetterCell> LetterSpawn::CurrentLetter;
engine::Event<LetterCell*> LetterSpawn::LetterReadyForPickEvent;

void LetterSpawn::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("Letter", Letter).Field("Modifier", Modifier);
}

void LetterSpawn::BuildDeck(int moreCards, int bomb, int doubleCount, int triple, int mystery, int trash,
                            int regular) {
    PreferedCards.clear();
    std::vector<CardType> deck;
    auto append = [&deck](CardType type, int count) {
        for (int i = 0; i < count; ++i)
            deck.push_back(type);
    };
    // The fixed order matters: the shuffle is stable over it, so a seed repeats a deck.
    append(CardType::MORE_CARDS, moreCards);
    append(CardType::BOMB, bomb);
    append(CardType::DOUBLE, doubleCount);
    append(CardType::TRIPLE, triple);
    append(CardType::MYSTERY, mystery);
    append(CardType::TRASH, trash);
    append(CardType::REGULAR, regular);
    Cards = IEnumerableExtension::Shuffle(deck);
}

void LetterSpawn::LoadLevel(const GameLevel& level) {
    const auto& d = level.LevelDescriptor();
    const auto& m = d.Modifiers;
    BuildDeck(m.MoreCards, m.Bomb, m.Double, m.Triple, m.Mystery, m.Trash, d.CardCount);
}

void LetterSpawn::LoadLevel(const Tournament& t) {
    BuildDeck(t.Special_more_card_count, t.Special_bomb_count, t.Special_double_count, t.Special_triple_count,
              t.Special_mystery_count, t.Special_trash_count, t.Card_count);
}

std::vector<CardType>& LetterSpawn::AddCards(int count, CardType cardType) {
    for (int i = 0; i < count; ++i)
        Cards.push_back(cardType);
    CardDeck::Show();
    return Cards;
}

void LetterSpawn::AddCardTypeRequest(CardType cardType, int count) {
    PreferedCards.insert(PreferedCards.begin(), static_cast<size_t>(std::max(count, 0)), cardType);
}

bool LetterSpawn::RemoveCard(CardType cardType) {
    auto it = std::find(Cards.begin(), Cards.end(), cardType);
    if (it == Cards.end())
        return false;
    Cards.erase(it);
    return true;
}

int LetterSpawn::ClearCards(const std::vector<CardType>& cardTypes) {
    auto removed = std::erase_if(Cards, [&cardTypes](CardType t) {
        return std::find(cardTypes.begin(), cardTypes.end(), t) != cardTypes.end();
    });
    return static_cast<int>(removed);
}

std::vector<CardType>& LetterSpawn::ShuffleDeck() {
    bool removed = RemoveCard(CardType::REGULAR);
    Cards = IEnumerableExtension::Shuffle(Cards);
    if (removed)
        Cards.push_back(CardType::REGULAR);
    return Cards;
}

engine::Task<void> LetterSpawn::CheckCardCount() {
    if (!Cards.empty())
        co_return;
    co_await GameManager::TryCashAllWords();
    if (Navigator::HasState({GameState::WIN}) || !Cards.empty())
        co_return;
    co_await engine::Delay(1000);
    if (GameManager::CurrentGameMode == GameMode::NORMAL) {
        AudioPlayer::PlaySound(Clip::GAME_OVER);
        Navigator::AddStates({GameState::GAME_OVER});
    } else if (!Navigator::HasState({GameState::WIN})) {
        // A tournament whose deck ran out with nothing left to cash ends on the score reached.
        engine::Log::Debug("LetterSpawn: tournament deck empty with no word to cash; the game ends");
        co_await GameManager::TournamentDeckEnded();
    }
}

engine::Task<engine::Ref<LetterCell>> LetterSpawn::SpawnLetter(char c) {
    co_await CheckCardCount();
    if (Cards.empty())
        throw EmptyDeckError();

    CardType kind = Cards.front();
    if (!PreferedCards.empty()) {
        CardType wanted = PreferedCards.front();
        if (std::find(Cards.begin(), Cards.end(), wanted) != Cards.end())
            kind = wanted;
        PreferedCards.erase(PreferedCards.begin());
    }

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
        special->SetModifierType(kind);
    }
    CurrentLetter = cell;
    cell->SetCharacter(c);
    object->transform().localScale = {kOfferScale, kOfferScale};
    RemoveCard(kind);
    LetterReadyForPickEvent.Invoke(cell);
    co_return engine::Ref<LetterCell>(cell);
}

bool LetterSpawn::CanUseLetter() {
    auto* letter = CurrentLetter.Get();
    return letter && !letter->IsLocked();
}

void LetterSpawn::Clean() {
    if (auto* letter = CurrentLetter.Get())
        engine::GameObject::Destroy(letter->gameObject());
    CurrentLetter.Reset();
}

void LetterSpawn::UnsetCurrentLetter() {
    CurrentLetter.Reset();
}

char LetterSpawn::Suggest(const std::vector<std::string>& partialWords) {
    if (auto c = Words::GetLetterSuggestion(partialWords))
        return *c;
    // Only a board of full rows has no continuation; any letter will fail there.
    return 'E';
}

void LetterSpawn::Reset() {
    Cards.clear();
    PreferedCards.clear();
    CurrentLetter.Reset();
    LetterReadyForPickEvent.RemoveAllListeners();
}

}  // namespace quillrun
