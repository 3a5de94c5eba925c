#pragma once

#include <functional>

#include "engine/object/Component.hpp"

namespace quillrun {

// Rewarded videos: the reward runs when, and only when, the network reports the video
// watched to its end. With none available the player is told so (the game wires NoVideo
// to the WARN_ALERT popup).
class RewardedAdManager : public engine::Component {
public:
    // What the reward of the video being shown runs; a newer request replaces it.
    static std::function<void()> rewardOnclose;

    static void PresentAd(std::function<void()> onReward);
    static bool RewardVideoReady();
    static void LoadAd();
    // What a request without a video does (advertising sits below the navigator).
    static std::function<void()>& NoVideo();
    static void Reset();

    std::string TypeName() const override { return "RewardedAdManager"; }

protected:
    void Start() override;
};

}  // namespace quillrun
