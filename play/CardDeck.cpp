#include "play/CardDeck.hpp"

#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/LetterSpawn.hpp"
#include "presentation/localization/Translator.hpp"

namespace quillrun {

engine::Ref<engine::GameObject> CardDeck::CountLabel;
engine::Ref<engine::GameObject> CardDeck::CardTranslation;
int CardDeck::LastCardCount = 0;

const char* CardDeck::CaptionKey(int count) {
    // Zero also takes the singular key, though Refresh hides the display then.
    return count > 1 ? "game.card.plural" : "game.card.singular";
}

void CardDeck::Show() {
    if (auto* deck = Instance())
        deck->gameObject().SetActive(true);
}

void CardDeck::Reset() {
    CountLabel.Reset();
    CardTranslation.Reset();
    LastCardCount = 0;
}

void CardDeck::Start() {
    CountLabel = gameObject().FindChild("Count");
    CardTranslation = gameObject().FindChild("Caption");
    Refresh(static_cast<int>(GameManager::Shown().deck.size()));
}

void CardDeck::Update() {
    // The deck as the board shows it: a card leaves it when it is dealt on screen.
    int count = static_cast<int>(GameManager::Shown().deck.size());
    if (count != LastCardCount)
        Refresh(count);
}

void CardDeck::Refresh(int count) {
    LastCardCount = count;
    if (auto* label = CountLabel ? CountLabel->GetComponent<engine::Label>() : nullptr) {
        label->SetText(std::to_string(count));
    }
    if (auto* caption = CardTranslation ? CardTranslation->GetComponent<Translator>() : nullptr) {
        // The key must be set before Translate, which is called to bring the caption up to date.
        caption->Path = CaptionKey(count);
        caption->Translate();
    }
    gameObject().SetActive(LastCardCount > 0);
}

}  // namespace quillrun
