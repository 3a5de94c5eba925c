/*
 * Plays rewarded videos and pays through the network's events, not from the request itself.
 * PresentAd puts the reward in a static slot and shows the video; the rewarded event takes it out
 * and runs it, while the closed event clears what is left. Both events then load another video.
 */
#include "economy/ads/RewardedAdManager.hpp"

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace quillrun {

std::function<void()> RewardedAdManager::rewardOnclose;

namespace {

struct Listening {
    platform::AdNetwork* network = nullptr;
    engine::ScopedConnection rewarded;
    engine::ScopedConnection closed;
};

Listening& Listen() {
    static Listening listening;
    return listening;
}

void EnsureListening() {
    auto& l = Listen();
    auto* network = &platform::AdNetwork::Current();
    // Testing one connection is enough, since the two are made and dropped together.
    if (l.network == network && l.rewarded.Connected())
        return;
    l.network = network;
    l.rewarded = network->RewardedVideoRewarded.Connect([](const std::string&) {
        // Taken first: a reward reported twice pays once.
        if (auto reward = std::exchange(RewardedAdManager::rewardOnclose, nullptr))
            reward();
        RewardedAdManager::LoadAd();
    });
    l.closed = network->RewardedVideoClosed.Connect([] {
        // Closed early: this video's reward must not be paid by a later one.
        RewardedAdManager::rewardOnclose = nullptr;
        RewardedAdManager::LoadAd();
    });
}

}  // namespace

// Empty until a handler is assigned, so it is tested before it is called.
std::function<void()>& RewardedAdManager::NoVideo() {
    static std::function<void()> noVideo;
    return noVideo;
}

void RewardedAdManager::Reset() {
    rewardOnclose = nullptr;
    Listen().rewarded.Disconnect();
    Listen().closed.Disconnect();
    Listen().network = nullptr;
}

void RewardedAdManager::Start() {
    EnsureListening();
    LoadAd();
}

void RewardedAdManager::LoadAd() {
    platform::AdNetwork::Current().LoadRewardedVideo();
}

bool RewardedAdManager::RewardVideoReady() {
    return platform::AdNetwork::Current().IsRewardedVideoAvailable();
}

void RewardedAdManager::PresentAd(std::function<void()> onReward) {
    EnsureListening();
    // Stored before the show call, so an event raised during that call already finds it.
    rewardOnclose = std::move(onReward);
    auto& network = platform::AdNetwork::Current();
    if (network.IsRewardedVideoAvailable()) {
        network.ShowRewardedVideo("DefaultRewardedVideo");
        return;
    }
    engine::Log::Debug("RewardedAdManager: no video available");
    // Dropped so that a video shown later cannot pay for this request.
    rewardOnclose = nullptr;
    if (NoVideo())
        NoVideo()();
    LoadAd();
}

}  // namespace quillrun
