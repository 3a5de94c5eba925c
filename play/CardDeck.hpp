#pragma once

#include "base/services/AInGameSingleton.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// The deck display: how many cards are left, with a singular or plural caption; hidden
// once the deck is empty and shown again when cards are added.
class CardDeck : public AInGameSingleton<CardDeck> {
public:
    static engine::Ref<engine::GameObject> CountLabel;
    static engine::Ref<engine::GameObject> CardTranslation;
    static int LastCardCount;

    // The caption's translation key for a count.
    static const char* CaptionKey(int count);
    // Shows the display again (cards were added).
    static void Show();
    static void Reset();

    std::string TypeName() const override { return "CardDeck"; }

protected:
    // A start step of its own: the display has nothing to initialise.
    void Start() override;
    void Update() override;

private:
    void Refresh(int count);
};

}  // namespace quillrun
