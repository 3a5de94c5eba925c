#include "play/ModifierCell.hpp"

#include <algorithm>

#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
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

void ModifierCell::SetCharacter(char c) {
    if (ModifierType == CardType::TRASH) c = TrashLetter(WordList::GetWords(), c);
    LetterCell::SetCharacter(c);
}

char ModifierCell::TrashLetter(const std::vector<std::string>& rowWords, char suggested) {
    const auto following = Words::GetPossibleLetters(rowWords);
    std::vector<char> candidates;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (std::find(following.begin(), following.end(), c) == following.end()) candidates.push_back(c);
    }
    std::vector<char> common;
    for (char c : candidates) {
        if (std::string_view("WXYZKJ").find(c) == std::string_view::npos) common.push_back(c);
    }
    if (!common.empty()) return *IEnumerableExtension::Random(common);
    if (!candidates.empty()) return *IEnumerableExtension::Random(candidates);
    return suggested;
}

std::optional<char> ModifierCell::MysteryLetter(const std::string& word) {
    auto possible = Words::GetPossibleWords(word);
    size_t longest = 0;
    for (const auto& w : possible) longest = std::max(longest, std::string_view(w).size());
    std::vector<std::string_view> best;
    for (const auto& w : possible) {
        if (std::string_view(w).size() == longest) best.emplace_back(w);
    }
    if (best.empty() || longest <= word.size()) return std::nullopt;
    auto picked = IEnumerableExtension::Random(best);
    return (*picked)[word.size()];
}

engine::Task<void> ModifierCell::GoTo(engine::Ref<WordRow> wordRow) {
    return PlayModifier(engine::Ref<ModifierCell>(this), wordRow);
}

engine::Task<void> ModifierCell::PlayModifier(engine::Ref<ModifierCell> self, engine::Ref<WordRow> wordRow) {
    if (self->ModifierType == CardType::MYSTERY && wordRow) {
        if (auto letter = MysteryLetter(wordRow->GetWord())) {
            self->AnimateCharacter(*letter);
        } else {
            engine::Log::Error("ModifierCell: a mystery card was played on a row that cannot continue");
        }
    }
    self->dropped_ = true;
    self->ApplyStyleAfterDrop();
    co_await PlayOn(self, wordRow);
}

void ModifierCell::ApplyStyleAfterDrop() {
    dropped_ = true;
    ApplyLook();
}

void ModifierCell::ApplyLook() {}

}  // namespace quillrun
