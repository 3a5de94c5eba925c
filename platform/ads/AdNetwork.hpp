#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"

namespace platform {

// An advert network: a banner, interstitials between screens and rewarded videos. Its
// events are raised on the main thread. A phone build brings the mediation SDK behind it.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Start(std::string_view applicationKey) = 0;
    virtual void SetPaused(bool paused) { (void)paused; }

    virtual void LoadBanner() = 0;
    // The standard banner's height in screen pixels; 0 while unknown.
    virtual float BannerHeight() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Raises InterstitialClosed when the player closes it.
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Raises RewardedVideoRewarded only when watched to its end, then RewardedVideoClosed.
    virtual void ShowRewardedVideo(std::string_view placement) = 0;

    engine::Event<> BannerLoaded;
    engine::Event<> InterstitialClosed;
    engine::Event<> RewardedVideoClosed;
    engine::Event<const std::string&> RewardedVideoRewarded;

    // The process-wide network: none ready until Set (tests and bare tools show no advert).
    static AdNetwork& Current();
    static void Set(std::shared_ptr<AdNetwork> network);
    static void Reset();
};

// Has nothing to show, ever.
class NoAdNetwork : public AdNetwork {
public:
    void Start(std::string_view) override {}
    void LoadBanner() override {}
    float BannerHeight() const override { return 0; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewardedVideo() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::string_view) override {}
};

}  // namespace platform
