/*
 * Changes the player's stored balance at once and lets the display catch up by itself. Update
 * compares the stored balance, less the held coins, with Balance, and a difference starts a pulse
 * and a count. The payment functions are static and test the coin reference, so they work with no
 * wallet on screen and merely skip the flight. CollectShownLater raises the stored balance and
 * held_ together, which keeps that difference at zero until held_ drops.
 */
#include "economy/wallet/Wallet.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "economy/wallet/AnimatableCoin.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "player/Player.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

engine::Ref<engine::GameObject> Wallet::BalanceLabel;
engine::Ref<AnimatableCoin> Wallet::AnimatableCoin;
int Wallet::Balance = 0;

namespace {
engine::Vec2 CanvasPosition(const engine::GameObject& object) {
    return object.transform().WorldPosition();
}

engine::Vec2 CoinPosition() {
    auto* coin = Wallet::AnimatableCoin.Get();
    return coin ? CanvasPosition(coin->gameObject()) : engine::Vec2{};
}
}  // namespace

// These statics outlive any one wallet object, so they have to be cleared by hand.
void Wallet::Reset() {
    BalanceLabel.Reset();
    AnimatableCoin.Reset();
    Balance = 0;
    shownNumber_ = 0;
    held_ = 0;
}

bool Wallet::CanSpend(int amount) {
    return Player::GetBalance() >= amount;
}

bool Wallet::Spend(int amount) {
    // A refusal also opens the store, so code that only wants to ask should call CanSpend.
    if (!CanSpend(amount)) {
        Navigator::AddStates({GameState::STORE});
        return false;
    }
    Player::AddToBalance(-amount);
    return true;
}

void Wallet::Collect(int amount) {
    Player::AddToBalance(amount);
}

engine::Task<bool> Wallet::Spend(int amount, engine::Vec2 animationTarget) {
    // The debit is done before the first wait, so a flight cut short cannot change what was paid.
    if (!Spend(amount))
        co_return false;
    AudioPlayer::PlaySound(Clip::CASH_IN);
    if (auto* coin = AnimatableCoin.Get())
        co_await coin->Animate(amount, CoinPosition(), animationTarget);
    co_return true;
}

engine::Task<void> Wallet::Collect(int amount, engine::Vec2 animationSource) {
    Collect(amount);
    AudioPlayer::PlaySound(Clip::CASH_IN);
    if (auto* coin = AnimatableCoin.Get())
        co_await coin->Animate(amount, animationSource, CoinPosition());
}

void Wallet::CollectShownLater(int amount) {
    Collect(amount);
    held_ += amount;
}

engine::Task<void> Wallet::ShowHeld(int amount, engine::Vec2 animationSource) {
    // With 50 held, a request for 80 shows 50, and a second request finds nothing left and returns
    // without a sound.
    const int shown = std::min(amount, held_);
    if (shown <= 0)
        co_return;
    // Lowered before the flight, so Update can start counting up while the coins are still flying.
    held_ -= shown;
    AudioPlayer::PlaySound(Clip::CASH_IN);
    if (auto* coin = AnimatableCoin.Get())
        co_await coin->Animate(shown, animationSource, CoinPosition());
}

void Wallet::ShowNumber(int number) {
    shownNumber_ = number;
    if (auto* object = BalanceLabel.Get()) {
        if (auto* label = object->GetComponent<engine::Label>())
            label->SetText(std::to_string(number));
    }
}

void Wallet::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        click_ = button->onClick.Connect([] {
            if (Navigator::HasState({GameState::STORE})) {
                Navigator::RemoveStates({GameState::STORE});
            } else {
                Navigator::AddStates({GameState::STORE});
            }
        });
    }
    // The qualified name is needed because the static member hides the class of the same name
    // here.
    AnimatableCoin = gameObject().GetComponentInChildren<quillrun::AnimatableCoin>(true);
    if (auto* label = gameObject().GetComponentInChildren<engine::Label>(true))
        BalanceLabel = &label->gameObject();
    // Held coins stay out from the first frame: 150 stored with 50 held starts the display at 100.
    Balance = Player::GetBalance() - held_;
    ShowNumber(Balance);
}

void Wallet::OnDisable() {
    // A count or pulse cut short would leave the label on a partial number and the
    // display off its size until the next change.
    count_.Kill();
    pulse_.Kill();
    gameObject().transform().localScale = engine::Vec2{1, 1};
    // Balance is already the count's end value, so the label lands on the final number.
    ShowNumber(Balance);
}

void Wallet::Update() {
    // Coins held for a results screen that never showed them are shown once the game is left.
    if (held_ > 0 && !Navigator::HasState({GameState::IN_GAME, GameState::WIN}))
        held_ = 0;
    // With 150 stored, 50 held and Balance 100 nothing moves; once held_ is 0 this gives 150 and
    // the label counts from 100 to 150.
    int stored = Player::GetBalance() - held_;
    if (stored == Balance)
        return;
    auto& object = gameObject();
    // A gain swells the display and a loss shrinks it; the second yoyo loop brings it back to 1.
    float pulse = stored > Balance ? 1.1f : 0.9f;
    // A pulse over a pulse would bounce back to the scale the first had reached.
    pulse_.Kill();
    object.transform().localScale = engine::Vec2{1, 1};
    pulse_ = engine::Tweens::Scale(object, pulse, kPulseSeconds)
                 .SetEase(engine::Ease::OutBounce)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .SetTarget(object);
    count_.Kill();
    count_ = engine::Tweens::Value(static_cast<float>(Balance), static_cast<float>(stored), kCountSeconds,
                                   [](float value) { ShowNumber(static_cast<int>(value)); })
                 .SetEase(engine::Ease::Linear)
                 .SetLink(*this);
    // Set now and not when the count ends, otherwise the next frame would see the same difference
    // and restart both tweens.
    Balance = stored;
}

}  // namespace quillrun
