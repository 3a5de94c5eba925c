/*
 * Writes "+" and the current level's coin reward on the element's own label at each enable.
 * Without a current level it shows "+0", and without a label it does nothing.
 */
#include "economy/video/SetLabelToCoinReward.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {
namespace {
void Show(engine::Component& self, long long amount) {
    if (auto* label = self.gameObject().GetComponent<engine::Label>())
        label->SetText("+" + std::to_string(amount));
}
}  // namespace

void SetLabelToCoinReward::OnEnable() {
    Show(*this, GameManager::Level ? GameManager::Level->LevelDescriptor().CoinReward : 0);
}

}  // namespace quillrun
