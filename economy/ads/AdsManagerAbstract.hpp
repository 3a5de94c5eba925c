#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// The advert manager's base: what a build without an advert network does.
class AdsManagerAbstract : public engine::Component {
public:
    static constexpr const char* KEYADSREMOVED = "ADSREMOVED";
    // Run by the base reward operations when set.
    std::function<void()> RewardAdStartAction;

    static bool AdsRemoved();

    virtual void Initialize() {}
    // True unless adverts were removed.
    virtual bool ShowBanner();
    // Banner height in screen pixels.
    virtual float HeigthBanner() { return 0; }
    // Runs `Onclose` at once and shows nothing.
    virtual bool ShowInterstitial(std::function<void()> Onclose);
    virtual void ShowRewardVideo(std::function<void()> Onclose);
    virtual bool RewardVideoReady();
    // Not offered by any manager; asking is a programmer's mistake.
    virtual bool BannerHeigthReady();

    std::string TypeName() const override { return "AdsManagerAbstract"; }
};

}  // namespace quillrun
