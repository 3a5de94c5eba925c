/*
 * Builds a row of preview cards from the modifiers of the current level. Each showing clears the
 * row, asks Items for the kinds with a count, and makes one card from ItemTemplate for each. The
 * kind's string ties the steps together: it selects the count, picture, translation key and face
 * colour, so a new kind has to be considered in each helper.
 */
#include "play/jokers/JokerRow.hpp"

#include <cctype>

#include "catalogue/GameLevel.hpp"
#include "catalogue/LevelModifiers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "play/GameManager.hpp"
#include "play/ModifierCell.hpp"
#include "play/jokers/JokerPreviewItem.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {
namespace {
// The count field of the modifiers by its name, as the catalogue names them.
int CountOf(const LevelModifiers& modifiers, const std::string& name) {
    // Stays 0 when no field carries the name, so a misspelt kind drops out of the row without an
    // error.
    int count = 0;
    auto visit = [&](std::string_view field, const int& value) {
        if (field == name)
            count = value;
    };
    LevelModifiers::JsonFields(modifiers, visit);
    return count;
}

// The translation key of a kind's name (the tournament preview names the kinds the same way),
// and the colour its card takes on the board.
std::string NameKey(const std::string& kind) {
    // The general path below would give "morecards", without the hyphen; "Double" simply becomes
    // "tournament.preview.double".
    if (kind == "MoreCards")
        return "tournament.preview.more-cards";
    std::string key = kind;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold.
    for (auto& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "tournament.preview." + key;
}
engine::Color FaceColor(const std::string& kind) {
    if (kind == "Double")
        return ModifierCell::KindColor(CardType::DOUBLE);
    if (kind == "Triple")
        return ModifierCell::KindColor(CardType::TRIPLE);
    if (kind == "MoreCards")
        return ModifierCell::KindColor(CardType::MORE_CARDS);
    // Bomb, Trash and Mystery end here and get a white face.
    return {1, 1, 1, 1};
}
}  // namespace

void JokerRow::Fields(engine::FieldVisitor& v) {
    v.Field("JokerType", JokerType)
        .Field("ItemTemplate", ItemTemplate)
        .Field("DoubleWordSprite", DoubleWordSprite)
        .Field("MoreCardsSprite", MoreCardsSprite)
        .Field("MysterySprite", MysterySprite)
        .Field("TripleSprite", TripleSprite)
        .Field("WildcardSprite", WildcardSprite)
        .Field("BombSprite", BombSprite);
}

std::vector<std::pair<std::string, int>> JokerRow::Items(const LevelModifiers& modifiers) const {
    std::vector<std::string> kinds =
        JokerType == JokerTypes::DANGER
            ? std::vector<std::string>{"Bomb", "Trash"}
            : std::vector<std::string>{"Double", "MoreCards", "Mystery", "Triple"};
    std::vector<std::pair<std::string, int>> items;
    // The order comes from the list, not from the counts: Mystery 1 and Double 2 give Double, then
    // Mystery.
    for (const auto& kind : kinds) {
        int count = CountOf(modifiers, kind);
        if (count != 0)
            items.emplace_back(kind, count);
    }
    return items;
}

const std::string& JokerRow::SpriteFor(const std::string& kind) const {
    if (kind == "Bomb")
        return BombSprite;
    // The trash card is shown with the wildcard picture.
    if (kind == "Trash")
        return WildcardSprite;
    if (kind == "Double")
        return DoubleWordSprite;
    if (kind == "MoreCards")
        return MoreCardsSprite;
    if (kind == "Mystery")
        return MysterySprite;
    // Also the answer for an unknown kind, so a kind added to Items needs its own branch above.
    return TripleSprite;
}

void JokerRow::OnEnable() {
    auto& object = gameObject();
    // Clearing comes before the level check, so old cards are not kept when there is no level.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        engine::GameObject::Destroy(object.Child(i));
    auto* level = GameManager::Level;
    if (!level)
        return;
    for (const auto& [kind, count] : Items(level->LevelDescriptor().Modifiers)) {
        auto made = engine::SceneManager::Current().Instantiate(ItemTemplate, &object);
        // One failure ends the row, since the remaining kinds would use the same template.
        if (!made) {
            engine::Log::Errorf("JokerRow: {}", made.Error());
            return;
        }
        if (auto* item = made.Value()->GetComponent<JokerPreviewItem>())
            item->Init(SpriteFor(kind), count, LocalizationManager::GetString(NameKey(kind)), FaceColor(kind));
    }
}

}  // namespace quillrun
