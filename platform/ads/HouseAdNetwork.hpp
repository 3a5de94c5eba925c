#pragma once

#include <string>

#include "engine/object/GameObject.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace platform {

// The desktop's advert network: our own adverts for the game's tournaments, stages and the
// removal of adverts, built from screen templates under the canvas. Always ready once loaded.
class HouseAdNetwork : public AdNetwork, public std::enable_shared_from_this<HouseAdNetwork> {
public:
    static constexpr const char* kBannerTemplate = "ads/HouseBanner";
    static constexpr const char* kInterstitialTemplate = "ads/HouseInterstitial";
    static constexpr const char* kVideoTemplate = "ads/HouseVideo";
    // The banner fills the object with this tag (the banner strip).
    static constexpr const char* kBannerAreaTag = "BannerArea";

    void Start(std::string_view applicationKey) override;
    void LoadBanner() override;
    float BannerHeight() const override { return 0; }
    void LoadInterstitial() override { interstitialLoaded_ = true; }
    bool IsInterstitialReady() const override { return interstitialLoaded_ && !Showing(); }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override { videoLoaded_ = true; }
    bool IsRewardedVideoAvailable() const override { return videoLoaded_ && !Showing(); }
    void ShowRewardedVideo(std::string_view placement) override;

    bool Showing() const { return shown_.Get() != nullptr; }

private:
    bool Show(const char* templateName, std::function<void(bool)> closed);
    bool interstitialLoaded_ = false;
    bool videoLoaded_ = false;
    int nextVariant_ = 0;
    engine::Ref<engine::GameObject> shown_;
    engine::Ref<engine::GameObject> banner_;
};

}  // namespace platform
