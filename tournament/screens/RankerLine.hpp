#pragma once

#include <optional>
#include <string>

#include "catalogue/Rank.hpp"
#include "catalogue/Theme.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// One ranking line: rank, player name, score and avatar. With a theme (the player's own
// line) it takes the tournament's colours; without one the first three ranks get their
// medal backgrounds and the others none. Children: Rank, Name, Score (labels), Avatar
// and Background (images).
class RankerLine : public engine::Component {
public:
    engine::Color First = engine::Color::Rgba8(255, 201, 60);
    engine::Color Second = engine::Color::Rgba8(200, 208, 224);
    engine::Color Third = engine::Color::Rgba8(231, 160, 104);
    engine::Color TextColor = engine::Color::Rgba8(43, 29, 110);

    void Init(const Rank& rank, const std::optional<gamelevel::Theme>& theme);
    void Init(int rank, const std::string& playerName, int score, int avatar,
              const std::optional<gamelevel::Theme>& theme);

    // The background colour of a line without theme; none for ranks after the third.
    std::optional<engine::Color> MedalColor(int rank) const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "RankerLine"; }
};

}  // namespace quillrun
