#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// The wallet's coin: cloned for each coin of a flight, and the point flights start or end.
class AnimatableCoin : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kCoinInterval = 0.1f;

    // 2 x floor(ln(3 x amount)) coins; none for 0 or less.
    static int CoinCount(int amount);
    // Flies the coins one after the other; completes when the last has arrived.
    engine::Task<void> Animate(int amount, engine::Vec2 positionSource, engine::Vec2 positionTarget);

    std::string TypeName() const override { return "AnimatableCoin"; }
};

}  // namespace quillrun
