/*
 * Forwards advert requests to the current platform network, and reward videos to
 * RewardedAdManager. Start gives the network its key before asking for a banner, then relays
 * application pauses to it.
 */
#include "economy/ads/AdsManagerMediation.hpp"

#include "economy/ads/BannerManager.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "engine/host/Application.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace quillrun {

engine::Ref<AdsManagerMediation> AdsManagerMediation::instance;

void AdsManagerMediation::Fields(engine::FieldVisitor& v) {
    v.Field("ApplicationKey", ApplicationKey);
}

// Returns a reference, so a key assigned before Start runs takes precedence over the
// ApplicationKey field.
std::string& AdsManagerMediation::DeployedKey() {
    static std::string key;
    return key;
}

void AdsManagerMediation::OnCreate() {
    instance = this;
}

void AdsManagerMediation::Start() {
    auto& network = platform::AdNetwork::Current();
    network.Start(DeployedKey().empty() ? ApplicationKey : DeployedKey());
    network.LoadBanner();
    // Captures nothing and looks the network up on each change, so the callback holds no pointer
    // to this component.
    pause_ = engine::Application::PauseChanged().Connect(
        [](bool paused) { platform::AdNetwork::Current().SetPaused(paused); });
}

float AdsManagerMediation::HeigthBanner() {
    if (AdsRemoved())
        return 0;
    float standard = platform::AdNetwork::Current().BannerHeight();
    // A reported height below 2 is not used: 1 gives 45 while a banner is shown and 0 otherwise,
    // whereas 50 is returned unchanged.
    if (standard >= 2)
        return standard;
    return BannerManager::bannerIsShown ? 45.0f : 0.0f;
}

void AdsManagerMediation::ShowRewardVideo(std::function<void()> Onclose) {
    RewardedAdManager::PresentAd(std::move(Onclose));
}

bool AdsManagerMediation::RewardVideoReady() {
    return RewardedAdManager::RewardVideoReady();
}

void AdsManagerMediation::loadInterstitial() {
    platform::AdNetwork::Current().LoadInterstitial();
}

bool AdsManagerMediation::isInterstitialReady() {
    return platform::AdNetwork::Current().IsInterstitialReady();
}

void AdsManagerMediation::loadReward() {
    RewardedAdManager::LoadAd();
}

}  // namespace quillrun
