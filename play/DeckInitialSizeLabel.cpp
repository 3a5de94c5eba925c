#include "play/DeckInitialSizeLabel.hpp"

#include "play/GameManager.hpp"

namespace quillrun {

void DeckInitialSizeLabel::OnEnable() {}

}  // namespace quillrun
