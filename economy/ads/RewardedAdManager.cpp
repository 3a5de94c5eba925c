#include "economy/ads/RewardedAdManager.hpp"

#include "app/popups/AlertService.hpp"
#include "engine/core/Log.hpp"

namespace quillrun {

std::function<bool()>& RewardedAdManager::VideoAvailable() {
    static std::function<bool()> available = [] { return false; };
    return available;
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
    AlertService::WarnNoVideo();
}

}  // namespace quillrun
