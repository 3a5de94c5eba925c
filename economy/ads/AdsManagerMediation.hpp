#pragma once

#include "economy/ads/AdsManagerAbstract.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

// Starts the advert network and answers for it: banner height, interstitials, videos.
class AdsManagerMediation : public AdsManagerAbstract {
public:
    // The live manager.
    static engine::Ref<AdsManagerMediation> instance;
    // The network's application key, a setting of the build.
    std::string ApplicationKey = "762318846";
    // The deployment's key, when the game has its settings; wins over the scene's.
    static std::string& DeployedKey();

    float HeigthBanner() override;
    void ShowRewardVideo(std::function<void()> Onclose) override;
    bool RewardVideoReady() override;
    void loadInterstitial();
    bool isInterstitialReady();
    void loadReward();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "AdsManagerMediation"; }

protected:
    void OnCreate() override;
    void Start() override;

private:
    engine::ScopedConnection pause_;
};

}  // namespace quillrun
