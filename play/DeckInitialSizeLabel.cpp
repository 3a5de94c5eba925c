/*
 * Each time the component is enabled, writes the selected level's card count to its Label; without
 * either, nothing changes.
 */
#include "play/DeckInitialSizeLabel.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void DeckInitialSizeLabel::OnEnable() {
    auto* label = gameObject().GetComponent<engine::Label>();
    if (label && GameManager::Level)
        label->SetText(std::to_string(GameManager::Level->LevelDescriptor().CardCount));
}

}  // namespace quillrun
