#include "play/CardDeck.hpp"

#include "engine/ui/Label.hpp"
#include "play/LetterSpawn.hpp"

namespace quillrun {

engine::Ref<engine::GameObject> CardDeck::CountLabel;
engine::Ref<engine::GameObject> CardDeck::CardTranslation;
int CardDeck::LastCardCount = 0;

const char* CardDeck::CaptionKey(int count) { return count > 1 ? "game.card.plural" : "game.card.singular"; }

void CardDeck::Show() {
    if (auto* deck = Instance()) deck->gameObject().SetActive(true);
}

void CardDeck::Reset() {
    CountLabel.Reset();
    CardTranslation.Reset();
    LastCardCount = 0;
}

void CardDeck::Start() {
    CountLabel = gameObject().FindChild("Count");
    CardTranslation = gameObject().FindChild("Caption");
    Refresh(static_cast<int>(LetterSpawn::Cards.size()));
}

void CardDeck::Update() {
    int count = static_cast<int>(LetterSpawn::Cards.size());
    if (count != LastCardCount) Refresh(count);
}

void CardDeck::Refresh(int count) {
    LastCardCount = count;
    if (auto* label = CountLabel ? CountLabel->GetComponent<engine::Label>() : nullptr) {
        label->SetText(std::to_string(count));
    }
    // The caption holds one child per translation key; the one for this count shows.
    if (auto* caption = CardTranslation.Get()) {
        for (size_t i = 0; i < caption->ChildCount(); ++i) {
            auto& child = caption->Child(i);
            child.SetActive(child.Name() == CaptionKey(count));
        }
    }
    gameObject().SetActive(LastCardCount > 0);
}

}  // namespace quillrun
