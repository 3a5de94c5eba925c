/*
 * Fallback advert behaviour: a stored flag decides banners, and interstitial requests complete at
 * once.
 */
#include "economy/ads/AdsManagerAbstract.hpp"

#include "engine/core/Assert.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

// Only a stored 1 means removed; a missing key reads as 0.
bool AdsManagerAbstract::AdsRemoved() {
    return engine::PrefsStore::GetInt(KEYADSREMOVED, 0) == 1;
}

bool AdsManagerAbstract::ShowBanner() {
    return !AdsRemoved();
}

bool AdsManagerAbstract::ShowInterstitial(std::function<void()> Onclose) {
    // Runs before the return, so the caller's continuation has already happened when it sees
    // false.
    if (Onclose)
        Onclose();
    return false;
}

void AdsManagerAbstract::ShowRewardVideo(std::function<void()>) {
    if (RewardAdStartAction)
        RewardAdStartAction();
}

bool AdsManagerAbstract::RewardVideoReady() {
    if (RewardAdStartAction)
        RewardAdStartAction();
    return true;
}

bool AdsManagerAbstract::BannerHeigthReady() {
    ENGINE_ASSERT(false, "BannerHeigthReady is not implemented; read HeigthBanner instead");
    return false;
}

}  // namespace quillrun
