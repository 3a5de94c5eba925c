/*
 * Fills one ranking row by looking up its children by name: Rank, Name, Score, Avatar and
 * Background. A missing child or component is skipped. The colours follow one choice made at the
 * start: with a theme colour the text is white on that colour, without one it takes TextColor, on
 * a medal colour for the first three ranks.
 */
#include "tournament/screens/RankerLine.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "player/Player.hpp"

namespace quillrun {

void RankerLine::Fields(engine::FieldVisitor& v) {
    v.Field("First", First).Field("Second", Second).Field("Third", Third).Field("TextColor", TextColor);
}

void RankerLine::Init(const Rank& rank, const std::optional<gamelevel::Theme>& theme) {
    Init(rank.R, rank.U, rank.S, rank.A, theme);
}

// Ranks other than 1 to 3 have no medal, and without a theme colour Init then turns the background
// off.
std::optional<engine::Color> RankerLine::MedalColor(int rank) const {
    switch (rank) {
        case 1:
            return First;
        case 2:
            return Second;
        case 3:
            return Third;
        default:
            return std::nullopt;
    }
}

void RankerLine::Init(int rank, const std::string& playerName, int score, int avatar,
                      const std::optional<gamelevel::Theme>& theme) {
    auto& object = gameObject();
    std::optional<engine::Color> themed;
    if (theme)
        themed = engine::Color::FromHtml(theme->GameColor);
    const engine::Color text = themed ? engine::Color{1, 1, 1, 1} : TextColor;
    auto setLabel = [&](const char* name, const std::string& value) {
        if (auto* child = object.FindChild(name)) {
            if (auto* label = child->GetComponent<engine::Label>()) {
                label->SetText(value);
                label->color = text;
            }
        }
    };
    setLabel("Rank", std::to_string(rank));
    setLabel("Name", playerName);
    setLabel("Score", std::to_string(score));
    if (auto* child = object.FindChild("Avatar")) {
        auto* image = child->GetComponent<engine::Image>();
        const AvatarPicture* picture =
            Player::Instance() ? Player::Instance()->Avatars().Avatar(avatar) : nullptr;
        // Without a Player or a picture for this number the image is disabled, so no sprite of an
        // earlier Init stays in view.
        if (image && picture) {
            image->SetSprite(picture->Path);
            image->SetEnabled(true);
        } else if (image) {
            image->SetEnabled(false);
        }
    }
    if (auto* child = object.FindChild("Background")) {
        if (auto* background = child->GetComponent<engine::Image>()) {
            // The theme colour wins over the medals. Enabling is set both ways, so a row filled as
            // rank 2 and then again as rank 4, without a theme, loses its background.
            auto colour = themed ? themed : MedalColor(rank);
            background->SetEnabled(colour.has_value());
            if (colour)
                background->color = *colour;
        }
    }
}

}  // namespace quillrun
