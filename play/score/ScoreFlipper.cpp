/*
 * Shows GameManager::CurrentScore on a row of digit wheels. Start collects and sizes the wheels,
 * and Update compares the running score with the last one shown, so the wheels are touched only
 * when it changes. Enabling the component clears that remembered score, which makes the next
 * Update redraw without a roll.
 */
#include "play/score/ScoreFlipper.hpp"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.hpp"
#include "play/GameManager.hpp"
#include "play/score/CharacterFlipper2.hpp"

namespace quillrun {

void ScoreFlipper::Start() {
    Flippers.clear();
    for (auto* wheel : gameObject().GetComponentsInChildren<CharacterFlipper2>(true)) {
        wheel->Init(kWheelSize);
        Flippers.emplace_back(wheel);
    }
}

void ScoreFlipper::Update() {
    int current = GameManager::CurrentScore;
    if (Score && *Score == current)
        return;
    // Must be read before Score is overwritten: it tells a first display, set at once, from a
    // change, which rolls.
    bool hadValue = Score.has_value();
    Score = current;
    Show(current, hadValue);
}

void ScoreFlipper::Show(int score, bool animate) {
    std::string digits = std::to_string(std::max(score, 0));
    size_t wheels = Flippers.size();
    // A number wider than the counter keeps its rightmost digits.
    if (digits.size() > wheels)
        digits = digits.substr(digits.size() - wheels);
    // With 5 wheels and score 42, firstUsed is 3: wheels 0 to 2 are disabled, wheel 3 gets 4 + 10
    // = 14 and wheel 4 gets 2 + 20 = 22. A negative score is shown as 0, so there is at least one
    // digit.
    size_t firstUsed = wheels - digits.size();
    for (size_t w = 0; w < wheels; ++w) {
        auto* wheel = Flippers[w].Get();
        if (!wheel)
            continue;
        if (w < firstUsed) {
            wheel->SetAsDisabled();
            continue;
        }
        wheel->SetAsEnabled();
        int k = static_cast<int>(w - firstUsed);
        int d = digits[static_cast<size_t>(k)] - '0';
        // Further right spins longer: every wheel runs forward more than 10 * k positions.
        (void)wheel->Animate(d + 10 * (k + 1), animate ? kRollSeconds : 0.0f);
    }
}

}  // namespace quillrun
