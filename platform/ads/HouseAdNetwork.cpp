/*
 * Builds adverts from scene templates and turns the closing of a panel into the network's events.
 * Both full-screen kinds go through Show, which puts the template under the canvas, picks a
 * variant and hands the panel a callback; the banner has its own path and gets no callback. All
 * kinds draw from one variant counter, so successive adverts differ where there are variants to
 * choose from. Showing a full-screen advert spends its loaded flag, so it must be loaded again
 * before it reports ready.
 */
#include "platform/ads/HouseAdNetwork.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "platform/ads/HouseAdPanel.hpp"

namespace platform {

void HouseAdNetwork::Start(std::string_view applicationKey) {
    engine::Log::Debugf("HouseAdNetwork: started with application key {}", applicationKey);
}

void HouseAdNetwork::LoadBanner() {
    // With a banner already there nothing is built, and BannerLoaded is not raised a second time.
    if (banner_.Get())
        return;
    // The banner fills its strip; a scene without one shows no banner.
    auto* area = engine::GameObject::FindWithTag(kBannerAreaTag);
    if (!area || !engine::SceneManager::HasCurrent())
        return;
    auto made = engine::SceneManager::Current().Instantiate(kBannerTemplate, area);
    if (!made.Ok()) {
        engine::Log::Errorf("HouseAdNetwork: banner: {}", made.Error());
        return;
    }
    banner_ = made.Value();
    if (auto* panel = banner_->GetComponentInChildren<HouseAdPanel>(true))
        panel->ShowVariant(nextVariant_++);
    BannerLoaded.Invoke();
}

bool HouseAdNetwork::Show(const char* templateName, std::function<void(bool)> closed) {
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    if (!canvas || !engine::SceneManager::HasCurrent() || Showing())
        return false;
    auto made = engine::SceneManager::Current().Instantiate(templateName, canvas);
    if (!made.Ok()) {
        engine::Log::Errorf("HouseAdNetwork: {}: {}", templateName, made.Error());
        return false;
    }
    auto* panel = made.Value()->GetComponentInChildren<HouseAdPanel>(true);
    // Without a panel nothing would ever run the callback, so the new object is destroyed and the
    // caller raises the closing event itself.
    if (!panel) {
        engine::Log::Errorf("HouseAdNetwork: {} has no HouseAdPanel", templateName);
        engine::GameObject::Destroy(*made.Value());
        return false;
    }
    shown_ = made.Value();
    panel->ShowVariant(nextVariant_++);
    panel->Closed = std::move(closed);
    return true;
}

void HouseAdNetwork::ShowInterstitial() {
    // The panel can outlive the network, so the callback holds a weak reference and does nothing
    // once the network is gone. This needs the network to be owned by a shared_ptr: otherwise lock
    // fails and the close event is not raised.
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    interstitialLoaded_ = false;
    bool shown = Show(kInterstitialTemplate, [weak](bool) {
        if (auto self = weak.lock())
            self->InterstitialClosed.Invoke();
    });
    // Whoever waits for the advert must hear that it ended, shown or not.
    if (!shown)
        InterstitialClosed.Invoke();
}

void HouseAdNetwork::ShowRewardedVideo(std::string_view placement) {
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    videoLoaded_ = false;
    // The placement is copied into a string because the caller's view may no longer be valid when
    // the video ends.
    bool shown = Show(kVideoTemplate, [weak, placement = std::string(placement)](bool watched) {
        auto self = weak.lock();
        if (!self)
            return;
        if (watched)
            self->RewardedVideoRewarded.Invoke(placement);
        self->RewardedVideoClosed.Invoke();
    });
    if (!shown)
        RewardedVideoClosed.Invoke();
}

}  // namespace platform
