#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdNetwork.hpp"

namespace platform {

// A network tests script: what is ready, and how a shown advert ends.
class FakeAdNetwork : public AdNetwork {
public:
    bool interstitialReady = true;
    bool videoAvailable = true;
    float bannerHeight = 0;
    // Calls made, in order ("Start", "LoadBanner", "ShowInterstitial", "ShowRewardedVideo:placement", ...).
    std::vector<std::string> calls;
    bool showing = false;

    void Start(std::string_view applicationKey) override {
        calls.push_back("Start:" + std::string(applicationKey));
    }
    void LoadBanner() override { calls.push_back("LoadBanner"); }
    float BannerHeight() const override { return bannerHeight; }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        showing = true;
    }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    bool IsRewardedVideoAvailable() const override { return videoAvailable; }
    void ShowRewardedVideo(std::string_view placement) override {
        calls.push_back("ShowRewardedVideo:" + std::string(placement));
        showing = true;
    }

    // Ends the advert on screen: closed, or a video watched to its end.
    void CloseInterstitial() {
        showing = false;
        InterstitialClosed.Invoke();
    }
    void FinishVideo(bool watchedToTheEnd) {
        showing = false;
        if (watchedToTheEnd)
            RewardedVideoRewarded.Invoke("DefaultRewardedVideo");
        RewardedVideoClosed.Invoke();
    }
    void ReportBannerLoaded() { BannerLoaded.Invoke(); }
};

}  // namespace platform
