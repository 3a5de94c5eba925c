#include "economy/ads/RewardedAdManager.hpp"

#include "engine/core/Log.hpp"

namespace quillrun {

std::function<bool()>& RewardedAdManager::VideoAvailable() {
    static std::function<bool()> available = [] { return false; };
    return available;
}

std::function<void()>& RewardedAdManager::NoVideo() {
    static std::function<void()> noVideo;
    return noVideo;
}

void RewardedAdManager::Reset() {
    VideoAvailable() = [] { return false; };
}

void RewardedAdManager::PresentAd(std::function<void()> onReward) {
    if (VideoAvailable() && VideoAvailable()()) {
        if (onReward)
            onReward();
        return;
    }
    engine::Log::Debug("RewardedAdManager: no video available");
    if (NoVideo())
        NoVideo()();
}

}  // namespace quillrun
