#pragma once

#include <functional>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

using StateSet = std::vector<GameState>;
// Listeners take (current set, next set).
using NavigationChanged = engine::Event<const StateSet&, const StateSet&>;
// The advert layer's listener gets the navigation to run once its advert has closed.
using InterstitialRequested = engine::Event<std::function<void()>>;

// Holds the set of active screen states. Every change is announced to the listeners with
// (stored set, next set) first and stored only once they have all returned, so inside a
// listener ActiveSteps still answers for the previous set, and a change made by a listener
// is announced but then replaced by the outer call's set. No validation, no history.
class Navigator : public AInGameSingleton<Navigator> {
public:
    static const StateSet& ActiveSteps();
    static void SetActiveSteps(StateSet states);  // no event; the navigator's own use
    static NavigationChanged& OnNavigationChanged();

    // Current followed by `states`, first occurrences kept.
    static void AddStates(const StateSet& states);
    // Current without `states`, duplicates removed.
    static void RemoveStates(const StateSet& states);
    // Exactly `states`, duplicates included.
    static void ResetStates(const StateSet& states);

    static bool HasState(const StateSet& states);
    static bool HasNewState(GameState state, const StateSet& prevStates, const StateSet& newStates);
    // Subscribes; the returned action unsubscribes that same listener.
    static std::function<void()> OnNavigation(std::function<void(const StateSet&, const StateSet&)> action);

    // A navigation that an interstitial advert may come before: raises OnInterstitialRequested,
    // whose listener (the advert layer) runs it when the advert closes; with no listener it
    // runs at once. Navigation never calls the adverts itself.
    static void AfterInterstitial(std::function<void()> navigate);
    // Kept through Reset: the advert layer connects once for the run.
    static InterstitialRequested& OnInterstitialRequested();

    // Clears the set and every navigation listener (tests).
    static void Reset();

protected:
    engine::Task<void> Initialize() override;

private:
    static void Change(StateSet next);
};

}  // namespace quillrun
