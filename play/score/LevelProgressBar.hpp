#pragma once

#include <chrono>

#include "base/services/AInGameSingleton.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Tween.hpp"

namespace quillrun {

// The bar towards the level's target score, with coin steps at one third and two thirds
// that open the step reward on levels that have them.
class LevelProgressBar : public AInGameSingleton<LevelProgressBar> {
public:
    static constexpr float kFillSeconds = 0.5f;
    static constexpr std::chrono::milliseconds kStepRewardDelay{600};

    // Its horizontal scale is the progress, 0 to 1.
    engine::Ref<engine::GameObject> barElement;
    engine::Ref<engine::GameObject> FirstCoin;
    engine::Ref<engine::GameObject> SecondCoin;
    int MaxScore = 0;
    int Score = 0;
    bool HasIntermediateSteps = false;
    engine::Ref<engine::GameObject> RightBullet;

    void Init(int maxScore, bool hasIntermediateSteps);
    void SetScore(int score);
    engine::Task<void> animateProgress(float to);
    static engine::GameObject* GetRightBullet();
    float Progress() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "LevelProgressBar"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Tween fill_;
};

}  // namespace quillrun
