#pragma once

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Tween.hpp"

namespace quillrun {

class AnimatableCoin;

// The one way coins are credited and debited, and the balance display with its flying
// coins. The balance itself is the player profile's; the display follows it every frame.
class Wallet : public AInGameSingleton<Wallet> {
public:
    static constexpr float kPulseSeconds = 0.7f;
    static constexpr float kCountSeconds = 1.5f;

    static engine::Ref<engine::GameObject> BalanceLabel;
    static engine::Ref<quillrun::AnimatableCoin> AnimatableCoin;
    // The balance shown; trails the stored one while the counter runs.
    static int Balance;

    static bool CanSpend(int amount);
    // False (and the store opens) when the balance cannot cover it.
    static bool Spend(int amount);
    static void Collect(int amount);
    // With coins flying from the wallet to the target once paid; false when not paid.
    static engine::Task<bool> Spend(int amount, engine::Vec2 animationTarget);
    static engine::Task<void> Collect(int amount, engine::Vec2 animationSource);

    // Credits now but leaves the coins out of the display until ShowHeld: the win's reward
    // is paid with the win and shown on its own line of the results.
    static void CollectShownLater(int amount);
    // Held coins fly from the source into the display (at most those still held).
    static engine::Task<void> ShowHeld(int amount, engine::Vec2 animationSource);

    // The number the balance label shows now.
    static int ShownNumber() { return shownNumber_; }
    static void Reset();

    std::string TypeName() const override { return "Wallet"; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static void ShowNumber(int number);
    static inline int shownNumber_ = 0;
    static inline int held_ = 0;
    engine::Tween count_;
    engine::Tween pulse_;
    engine::ScopedConnection click_;
};

}  // namespace quillrun
