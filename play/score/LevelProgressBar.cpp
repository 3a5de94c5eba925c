/*
 * Moves a bar towards the target score and offers a reward at its inner marks. Update polls the
 * game's score and calls SetScore when it differs; SetScore decides whether a mark was crossed,
 * then starts a routine that fills the bar and, after a pause, may open the reward. The routines
 * share one tween, so a new fill first finishes the one before it.
 */
#include "play/score/LevelProgressBar.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "base/extensions/TweenExtensions.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/tween/TweenManager.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void LevelProgressBar::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("barElement", barElement)
        .Field("FirstCoin", FirstCoin)
        .Field("SecondCoin", SecondCoin)
        .Field("MaxScore", MaxScore)
        .Field("HasIntermediateSteps", HasIntermediateSteps)
        .Field("RightBullet", RightBullet);
}

void LevelProgressBar::OnEnable() {
    Score = 0;
    if (auto* level = GameManager::Level) {
        // The intermediate rewards begin at a configured level index, that level included.
        bool steps = level->LevelDescriptor().Index >=
                     RemoteConfigService::RemoteConfig::FirstIntermediateRewardLevel();
        Init(level->GetTargetScore(), steps);
    }
    (void)animateProgress(0);
}

void LevelProgressBar::Init(int maxScore, bool hasIntermediateSteps) {
    MaxScore = maxScore;
    HasIntermediateSteps = hasIntermediateSteps;
    Score = 0;
    if (auto* coin = FirstCoin.Get())
        coin->SetActive(hasIntermediateSteps);
    if (auto* coin = SecondCoin.Get())
        coin->SetActive(hasIntermediateSteps);
}

void LevelProgressBar::Update() {
    // Tests for a difference, not a rise, so the bar also follows a score that drops.
    if (Score != GameManager::CurrentScore)
        SetScore(GameManager::CurrentScore);
}

void LevelProgressBar::SetScore(int score) {
    // Integer division rounds the marks down: a target of 100 puts them at 33 and 66. Going from
    // 30 to 40 crosses the first, 40 to 50 crosses none, and 10 to 90 crosses both but still gives
    // one offer.
    int step = MaxScore / 3;
    bool passed = (Score < step && step <= score) || (Score < 2 * step && 2 * step <= score);
    // Must come after the crossing test, which needs the previous score.
    Score = score;
    // Capped at a full bar; a target of 0 gives an empty one and avoids the division.
    float progress =
        MaxScore > 0 ? std::min(1.0f, static_cast<float>(score) / static_cast<float>(MaxScore)) : 0.0f;
    bool opensStep = HasIntermediateSteps && passed;
    (void)StartRoutine([this, progress, opensStep]() -> engine::Task<void> {
        co_await animateProgress(progress);
        if (!opensStep)
            co_return;
        // Score is read again after this wait, so reaching the target meanwhile also cancels the
        // offer.
        co_await engine::Delay(kStepRewardDelay);
        // The cash that ends the level opens the results: an offer over them would hide them.
        if (Score >= MaxScore || Navigator::HasState({GameState::WIN, GameState::GAME_OVER, GameState::OOPS}))
            co_return;
        Navigator::AddStates({GameState::STEP_REWARD});
    });
}

engine::Task<void> LevelProgressBar::animateProgress(float to) {
    auto* bar = barElement.Get();
    if (!bar)
        co_return;
    // A newer score finishes the running fill at once, so its step reward still follows.
    fill_.Kill(true);
    engine::Ref<engine::GameObject> target(bar);
    // Starts from the scale the bar has now and takes the same time whatever the distance.
    fill_ = engine::Tweens::Value(bar->transform().localScale.x, to, kFillSeconds,
                                  [target](float x) {
                                      // Looked up on each step, so a bar that has gone away is
                                      // skipped.
                                      if (auto* object = target.Get())
                                          object->transform().localScale.x = x;
                                  })
                .SetEase(engine::Ease::Linear)
                .SetLink(*this);
    co_await TweenExtensions::Task(fill_);
}

engine::GameObject* LevelProgressBar::GetRightBullet() {
    auto* instance = Instance();
    return instance ? instance->RightBullet.Get() : nullptr;
}

float LevelProgressBar::Progress() const {
    auto* bar = barElement.Get();
    return bar ? bar->transform().localScale.x : 0.0f;
}

}  // namespace quillrun
