#include "play/jokers/TrashJokerCountLabel.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void TrashJokerCountLabel::OnEnable() {
    // What the bin takes, a fixed price, so the price shown is the price paid: nothing to
    // wait for.
    if (auto* label = gameObject().GetComponent<engine::Label>())
        label->SetText(detail::TranslateFormat("common.coin-format", TrashJokerButton::kPaidTrashCost));
}

}  // namespace quillrun
