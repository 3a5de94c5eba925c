#include "economy/ads/BannerManager.hpp"

#include "economy/ads/AdSizer.hpp"
#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "engine/object/GameObject.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/HouseAdNetwork.hpp"

namespace quillrun {

bool BannerManager::bannerIsShown = false;

void BannerManager::OnCreate() {
    loaded_ = platform::AdNetwork::Current().BannerLoaded.Connect([] { bannerIsShown = true; });
}

void BannerManager::Update() {
    auto* manager = AdsManagerMediation::instance.Get();
    auto* sizer = AdSizer::Instance();
    if (!manager || !sizer)
        return;
    // The canvas has no content panel to shrink, so during a game the banner would cover the
    // board's own controls: it steps aside until the game ends.
    bool playing = IntersticialManager::MidPlay() && IntersticialManager::MidPlay()();
    float height = playing ? 0 : manager->HeigthBanner();
    sizer->SetAdSize(height);
    if (auto* area = engine::GameObject::FindWithTag(platform::HouseAdNetwork::kBannerAreaTag)) {
        bool show = manager->ShowBanner() && height > 0;
        for (size_t i = 0; i < area->ChildCount(); ++i) {
            if (area->Child(i).ActiveSelf() != show)
                area->Child(i).SetActive(show);
        }
    }
}

}  // namespace quillrun
