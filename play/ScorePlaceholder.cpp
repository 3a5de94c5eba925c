/*
 * Hands the score to the TextFlipper on the same object every frame, filled with zeros on the
 * left: 42 on five wheels becomes "00042".
 */
#include "play/ScorePlaceholder.hpp"

#include <string>

#include "engine/object/GameObject.hpp"
#include "play/GameManager.hpp"
#include "play/TextFlipper.hpp"

namespace quillrun {

void ScorePlaceholder::Update() {
    auto* flipper = gameObject().GetComponent<TextFlipper>();
    if (!flipper)
        return;
    std::string digits = std::to_string(GameManager::CurrentScore);
    size_t wheels = flipper->Flippers.size();
    // The check keeps the unsigned subtraction from wrapping on a long score.
    if (digits.size() < wheels)
        digits.insert(0, wheels - digits.size(), '0');
    flipper->SetText(digits);
}

}  // namespace quillrun
