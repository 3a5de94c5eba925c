#include "economy/wallet/AnimatableCoin.hpp"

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

// Ends a coin's flight whenever its clone goes: on arrival, or when something else (a
// screen torn down, the canvas rebuilt) destroys it mid-air, so no flight waits for ever.
class FlightEnd : public engine::Component {
public:
    explicit FlightEnd(std::shared_ptr<engine::TaskCompletionSource<>> done) : done_(std::move(done)) {}
    std::string TypeName() const override { return "FlightEnd"; }

protected:
    void OnDestroy() override { done_->TrySetResult(); }

private:
    std::shared_ptr<engine::TaskCompletionSource<>> done_;
};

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
    std::vector<engine::Task<void>> flights;
    for (int i = 0; i < n; ++i) {
        auto& clone = MakeCoin(gameObject());
        clone.transform().SetWorldPosition(positionSource);
        clone.transform().localScale = gameObject().transform().LossyScale();
        clone.transform().localRotation = 0;
        auto done = std::make_shared<engine::TaskCompletionSource<>>();
        clone.AddComponent<FlightEnd>(done);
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
            .OnComplete([ref, done] {
                done->TrySetResult();
                if (auto* o = ref.Get())
                    engine::GameObject::Destroy(*o);
            });
        flights.push_back(done->Task());
    }
    return engine::WhenAll(std::move(flights));
}

}  // namespace quillrun
