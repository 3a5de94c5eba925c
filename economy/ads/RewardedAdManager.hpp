#pragma once

#include <functional>

namespace quillrun {

// Shows a rewarded video. Until an advert source exists no video is ever available, so a
// request tells the player so (WARN_ALERT) and grants nothing. Tests script availability.
class RewardedAdManager {
public:
    // Runs `onReward` once the player has watched a video; shows the alert when none is ready.
    static void PresentAd(std::function<void()> onReward);
    // Whether a video can be shown now; the stand-in answers false.
    static std::function<bool()>& VideoAvailable();
    static void Reset();
};

}  // namespace quillrun
