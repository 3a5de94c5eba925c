#include "economy/wallet/AnimatableCoin.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/object/GameObject.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"

namespace quillrun {
namespace {

// The flying coin looks like the wallet's: the same picture, colour and shape.
void CopyLook(const engine::GameObject& from, engine::GameObject& to) {
    auto* image = from.GetComponent<engine::Image>();
    if (!image)
        return;
    auto& copy = to.AddComponent<engine::Image>();
    copy.color = image->color;
    copy.shape = image->shape;
    copy.radius = image->radius;
    copy.outlineWidth = image->outlineWidth;
    copy.outlineColor = image->outlineColor;
    copy.gradientColor = image->gradientColor;
    copy.raycastTarget = false;
    if (!image->Sprite().empty())
        copy.SetSprite(image->Sprite());
}

// A flight ends when its last coin is gone: destroyed on arrival, or by anything else (a
// screen torn down, the canvas rebuilt) mid-air, so no caller waits for ever.
engine::Task<void> UntilGone(std::vector<engine::Ref<engine::GameObject>> coins) {
    auto alive = [&coins] {
        return std::any_of(coins.begin(), coins.end(),
                           [](const auto& coin) { return coin.Get() != nullptr; });
    };
    while (alive())
        co_await engine::NextFrame();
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
    if (amount <= 0)
        return 0;
    return 2 * static_cast<int>(std::log(3.0 * amount));
}

engine::Task<void> AnimatableCoin::Animate(int amount, engine::Vec2 positionSource,
                                           engine::Vec2 positionTarget) {
    int n = CoinCount(amount);
    std::vector<engine::Ref<engine::GameObject>> coins;
    for (int i = 0; i < n; ++i) {
        auto& clone = MakeCoin(gameObject());
        clone.transform().SetWorldPosition(positionSource);
        clone.transform().localScale = gameObject().transform().LossyScale();
        clone.transform().localRotation = 0;
        auto ref = engine::Ref<engine::GameObject>(clone);
        engine::Vec2 target = clone.Parent()
                                  ? clone.Parent()->transform().InverseTransformPoint(positionTarget)
                                  : positionTarget;
        engine::Tweens::Move(clone, target, kFlightSeconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(kCoinInterval * static_cast<float>(i))
            .OnStart([ref] {
                if (auto* o = ref.Get())
                    o->SetActive(true);
            })
            .OnComplete([ref] {
                if (auto* o = ref.Get())
                    engine::GameObject::Destroy(*o);
            });
        coins.push_back(ref);
    }
    return UntilGone(std::move(coins));
}

}  // namespace quillrun
