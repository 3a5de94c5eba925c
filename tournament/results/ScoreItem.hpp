#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// One score line of the results screen: an icon, the amount and what it is for.
// Scene fields: Icon, ScoreLabel, DescriptionLabel, TargetSprite.
class ScoreItem : public engine::Component {
public:
    enum class IconType { COIN = 0, TARGET = 1 };

    engine::Ref<engine::GameObject> Icon;
    engine::Ref<engine::GameObject> ScoreLabel;
    engine::Ref<engine::GameObject> DescriptionLabel;
    std::string TargetSprite;

    void Init(IconType iconType, std::string scoreText, std::string descriptionText);
    engine::Transform* GetScoreLabel() const;
    const std::string& ScoreText() const { return _scoreText; }
    const std::string& DescriptionText() const { return _descriptionText; }
    IconType Type() const { return type_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ScoreItem"; }

protected:
    void Start() override;

private:
    std::string _scoreText;
    std::string _descriptionText;
    IconType type_ = IconType::COIN;
};

}  // namespace quillrun
