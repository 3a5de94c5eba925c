/*
 * Shows interstitials one request at a time. PresentAd keeps the caller's continuation in a static
 * slot, then either runs it at once or shows the advert and leaves it to the network's close
 * event. That event stamps the time used for pacing, runs the continuation and loads the next
 * advert. Reset empties the slot, forgets the time and drops the subscription.
 */
#include "economy/ads/IntersticialManager.hpp"

#include <exception>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/clock/SystemClock.hpp"
#include "player/Player.hpp"

namespace quillrun {

std::function<void()> IntersticialManager::_onCompletion;
IntersticialManager::TimePoint IntersticialManager::LastAdDateTime = TimePoint::min();

namespace {

struct Listening {
    platform::AdNetwork* network = nullptr;
    engine::ScopedConnection closed;
};

Listening& Listen() {
    static Listening listening;
    return listening;
}

void RunCompletion() {
    // The slot is emptied before the call, so a completion that makes a new request can fill it
    // again without losing that one.
    if (auto completion = std::exchange(IntersticialManager::_onCompletion, nullptr))
        completion();
}

void OnClosed() {
    // Stamped before the completion runs, so a request made from inside it already meets the
    // interval.
    IntersticialManager::LastAdDateTime = platform::SystemClock::Now();
    RunCompletion();
    platform::AdNetwork::Current().LoadInterstitial();
}

// The close event of whichever network is current, class-wide: a request made while no
// manager is in the scene still ends.
void EnsureListening() {
    auto& l = Listen();
    auto* network = &platform::AdNetwork::Current();
    // Repeat calls keep the subscription; a different network object or a dropped connection gets
    // a new one.
    if (l.network == network && l.closed.Connected())
        return;
    l.network = network;
    l.closed = network->InterstitialClosed.Connect([] { OnClosed(); });
}

std::string Text(IntersticialManager::TimePoint t) {
    return t == IntersticialManager::TimePoint::min() ? "0001-01-01T00:00:00Z"
                                                      : platform::SystemClock::FormatUtc(t);
}

}  // namespace

std::function<bool()>& IntersticialManager::MidPlay() {
    static std::function<bool()> midPlay;
    return midPlay;
}

void IntersticialManager::Reset() {
    _onCompletion = nullptr;
    LastAdDateTime = TimePoint::min();
    Listen().closed.Disconnect();
    Listen().network = nullptr;
}

void IntersticialManager::Start() {
    EnsureListening();
    platform::AdNetwork::Current().LoadInterstitial();
}

bool IntersticialManager::ShouldSkipAd() {
    if (Player::isPremiumUser())
        return true;
    // Not while a game is played: an advert over the board would cost the player the game.
    if (MidPlay() && MidPlay()())
        return true;
    GameLevel* last = GameConfiguration::GetLastUnlockedLevel();
    int i = last ? last->LevelIndex() : 0;
    auto f = RemoteConfigService::RemoteConfig::FirstAdLevel();
    engine::Log::Debugf("Skipp:currentLevelIndex:{},{}", i, f);
    // The limit is inclusive: with a value of 5, a last unlocked index of 5 still skips and 6 does
    // not.
    if (f >= i)
        return true;
    auto b = std::chrono::seconds(RemoteConfigService::RemoteConfig::IntervalBetweenAds());
    auto now = platform::SystemClock::Now();
    // With an interval of 60 s and an advert closed at 12:00:00, requests skip before 12:01:00 and
    // pass from then on.
    if (LastAdDateTime == TimePoint::min() || LastAdDateTime <= now - b)
        return false;
    engine::Log::Debugf("Skipp:LastAdDateTime:{},{}", Text(LastAdDateTime), Text(now - b));
    return true;
}

void IntersticialManager::PresentAd(std::function<void()> onCompletion) {
    engine::Log::Debug("PresentAd");
    EnsureListening();
    _onCompletion = std::move(onCompletion);
    auto& network = platform::AdNetwork::Current();
    try {
        // Tested before the pacing rules, so a missing advert is requested even when this request
        // would have been skipped.
        if (!network.IsInterstitialReady()) {
            network.LoadInterstitial();
            RunCompletion();
            return;
        }
        if (ShouldSkipAd()) {
            RunCompletion();
            return;
        }
        network.ShowInterstitial();
    } catch (const std::exception& error) {
        // A completion that throws inside the try also lands here; its slot is already empty, so
        // it does not run twice.
        engine::Log::Errorf("IntersticialManager: {}", error.what());
        network.LoadInterstitial();
        RunCompletion();
    }
}

}  // namespace quillrun
