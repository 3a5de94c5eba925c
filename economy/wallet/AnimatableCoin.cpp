#include "economy/wallet/AnimatableCoin.hpp"

#include <cmath>
#include <memory>

#include "engine/object/GameObject.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"

namespace quillrun {
namespace {

// The coin's picture goes with the presentation layer's image widget.
void CopyLook(const engine::GameObject& from, engine::GameObject& to) {
    (void)from;
    (void)to;
}

// A copy of the coin's look for one flight, under the canvas.
engine::GameObject& MakeCoin(const engine::GameObject& coin) {
    auto& clone = engine::GameObject::Create("Coin", engine::GameObject::FindWithTag("Canvas"), false);
    clone.transform().size = coin.transform().size;
    CopyLook(coin, clone);
    return clone;
}

}  // namespace

int AnimatableCoin::CoinCount(int amount) {
    if (amount <= 0) return 0;
    return 2 * static_cast<int>(std::log(3.0 * amount));
}

engine::Task<void> AnimatableCoin::Animate(int amount, engine::Vec2 positionSource, engine::Vec2 positionTarget) {
    int n = CoinCount(amount);
    std::vector<engine::Task<void>> flights;
    for (int i = 0; i < n; ++i) {
        auto& clone = MakeCoin(gameObject());
        clone.transform().localPosition = positionSource;
        clone.transform().localRotation = 0;
        auto done = std::make_shared<engine::TaskCompletionSource<>>();
        auto ref = engine::Ref<engine::GameObject>(clone);
        engine::Tweens::Move(clone, positionTarget, kFlightSeconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(kCoinInterval * static_cast<float>(i))
            .OnStart([ref] {
                if (auto* o = ref.Get()) o->SetActive(true);
            })
            .OnComplete([ref, done] {
                done->TrySetResult();
                if (auto* o = ref.Get()) engine::GameObject::Destroy(*o);
            });
        flights.push_back(done->Task());
    }
    return engine::WhenAll(std::move(flights));
}

}  // namespace quillrun
