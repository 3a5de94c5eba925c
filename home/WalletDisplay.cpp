#include "home/WalletDisplay.hpp"

#include "economy/wallet/AnimatableCoin.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "player/Player.hpp"

namespace quillrun {

void WalletDisplay::Update() {
    // Another screen's pill took the wallet and then closed: this one shows, so it takes it back.
    auto* shown = Wallet::BalanceLabel.Get();
    if (!shown || !shown->ActiveInHierarchy())
        OnEnable();
}

void WalletDisplay::OnEnable() {
    if (auto* coin = gameObject().GetComponentInChildren<AnimatableCoin>(true))
        Wallet::AnimatableCoin = coin;
    if (auto* label = gameObject().GetComponentInChildren<engine::Label>(true)) {
        Wallet::BalanceLabel = &label->gameObject();
        label->SetText(std::to_string(Wallet::ShownNumber()));
    }
}

}  // namespace quillrun
