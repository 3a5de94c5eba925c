#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

struct LevelModifiers;

// A line of the level preview listing the level's boosters or its dangers, one item per
// kind the deck holds.
class JokerRow : public engine::Component {
public:
    enum class JokerTypes { BOOSTERS = 0, DANGER = 1 };

    JokerTypes JokerType = JokerTypes::BOOSTERS;
    engine::TemplateRef ItemTemplate;
    std::string DoubleWordSprite;
    std::string MoreCardsSprite;
    std::string MysterySprite;
    std::string TripleSprite;
    std::string WildcardSprite;
    std::string BombSprite;

    // The items of this row for these counts: modifier field name and count, in order.
    std::vector<std::pair<std::string, int>> Items(const LevelModifiers& modifiers) const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "JokerRow"; }

protected:
    void OnEnable() override;

private:
    const std::string& SpriteFor(const std::string& kind) const;
};

}  // namespace quillrun
