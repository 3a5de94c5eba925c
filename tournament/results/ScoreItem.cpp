/*
 * Keeps the icon kind and the two texts of a score line and shows them in two steps. Init stores
 * the texts and may swap the icon, and Start later copies them into the labels, so Init has to
 * come first.
 */
#include "tournament/results/ScoreItem.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void ScoreItem::Fields(engine::FieldVisitor& v) {
    v.Field("Icon", Icon)
        .Field("ScoreLabel", ScoreLabel)
        .Field("DescriptionLabel", DescriptionLabel)
        .Field("TargetSprite", TargetSprite);
}

void ScoreItem::Init(IconType iconType, std::string scoreText, std::string descriptionText) {
    type_ = iconType;
    _scoreText = std::move(scoreText);
    _descriptionText = std::move(descriptionText);
    // Only a TARGET line changes its picture; a COIN line keeps the one its Icon object already
    // has.
    if (iconType == IconType::TARGET && Icon) {
        if (auto* image = Icon->GetComponent<engine::Image>())
            image->SetSprite(TargetSprite);
    }
}

engine::Transform* ScoreItem::GetScoreLabel() const {
    return ScoreLabel ? &ScoreLabel->transform() : nullptr;
}

void ScoreItem::Start() {
    if (auto* label = ScoreLabel ? ScoreLabel->GetComponent<engine::Label>() : nullptr)
        label->SetText(_scoreText);
    if (auto* label = DescriptionLabel ? DescriptionLabel->GetComponent<engine::Label>() : nullptr)
        label->SetText(_descriptionText);
}

}  // namespace quillrun
