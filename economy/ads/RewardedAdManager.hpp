#pragma once

#include <functional>

namespace quillrun {

// Shows a rewarded video. Until an advert source exists no video is ever available, so a
// request tells the player so (the game wires NoVideo to the WARN_ALERT popup) and grants
// nothing. Tests script availability.
class RewardedAdManager {
public:
    // Runs `onReward` once the player has watched a video; tells the player when none is ready.
    static void PresentAd(std::function<void()> onReward);
    // Whether a video can be shown now; the stand-in answers false.
    static std::function<bool()>& VideoAvailable();
    // What a request without a video does (advertising sits below the navigator).
    static std::function<void()>& NoVideo();
    static void Reset();
};

}  // namespace quillrun
