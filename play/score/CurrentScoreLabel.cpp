/*
 * Copies the game manager's current score into the label beside it at each enabling, without
 * following later changes.
 */
#include "play/score/CurrentScoreLabel.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void CurrentScoreLabel::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Label>())
        label->SetText(std::to_string(GameManager::CurrentScore));
}

}  // namespace quillrun
