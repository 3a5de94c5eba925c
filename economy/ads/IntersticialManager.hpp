#pragma once

#include <chrono>
#include <functional>

#include "engine/object/Component.hpp"

namespace quillrun {

// Interstitial adverts at navigation points, paced: never mid-play, never in the first
// levels, never for a player who removed adverts, at most one per interval.
class IntersticialManager : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // What runs when the current request ends.
    static std::function<void()> _onCompletion;
    // When the last interstitial closed (UTC); the smallest time at every launch.
    static TimePoint LastAdDateTime;

    // Runs `onCompletion` exactly once: at once when no advert is shown, else when it closes.
    static void PresentAd(std::function<void()> onCompletion);
    static bool ShouldSkipAd();
    // Whether a game is being played (set by the game: the play flow sits above adverts).
    static std::function<bool()>& MidPlay();
    static void Reset();

    std::string TypeName() const override { return "IntersticialManager"; }

protected:
    void Start() override;
};

}  // namespace quillrun
