/*
 * Keeps the active screen states and tells listeners about each change. Adding, removing and
 * resetting each build a complete next set and pass it to Change, the one place that announces and
 * then stores it. Navigation that may wait for an advert goes through AfterInterstitial, which
 * hands the action to a listener or runs it itself.
 */
#include "app/navigation/Navigator.hpp"

#include <algorithm>
#include <memory>

#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {
namespace {

struct NavigatorState {
    StateSet activeSteps;
    NavigationChanged changed;
};

// Built on first use, so components may subscribe at any point of start-up.
NavigatorState& State() {
    static NavigatorState state;
    return state;
}

bool Contains(const StateSet& set, GameState state) {
    return std::find(set.begin(), set.end(), state) != set.end();
}

void AppendUnique(StateSet& into, const StateSet& from) {
    for (GameState state : from) {
        if (!Contains(into, state))
            into.push_back(state);
    }
}

}  // namespace

const StateSet& Navigator::ActiveSteps() {
    return State().activeSteps;
}
void Navigator::SetActiveSteps(StateSet states) {
    State().activeSteps = std::move(states);
}
NavigationChanged& Navigator::OnNavigationChanged() {
    return State().changed;
}

// Held apart from NavigatorState, which is why Reset does not touch its listeners.
InterstitialRequested& Navigator::OnInterstitialRequested() {
    static InterstitialRequested requested;
    return requested;
}

void Navigator::AfterInterstitial(std::function<void()> navigate) {
    auto& requested = OnInterstitialRequested();
    if (requested.ListenerCount() == 0) {
        navigate();
        return;
    }
    requested.Invoke(std::move(navigate));
}

// Taken by value, so a caller may pass the active set itself. Listeners are called even when next
// equals the current set.
void Navigator::Change(StateSet next) {
    // Listeners get a copy of the stored set: a nested change must not alter what they see.
    StateSet previous = State().activeSteps;
    State().changed.Invoke(previous, next);
    State().activeSteps = std::move(next);
}

// With HOME active, adding HOME and EULA gives HOME, EULA.
void Navigator::AddStates(const StateSet& states) {
    StateSet next;
    AppendUnique(next, State().activeSteps);
    AppendUnique(next, states);
    Change(std::move(next));
}

// Removing EULA from HOME, EULA, HOME leaves a single HOME. A state that is not active is ignored,
// though the change is still announced.
void Navigator::RemoveStates(const StateSet& states) {
    StateSet next;
    for (GameState state : State().activeSteps) {
        if (!Contains(states, state) && !Contains(next, state))
            next.push_back(state);
    }
    Change(std::move(next));
}

void Navigator::ResetStates(const StateSet& states) {
    Change(states);
}

// True when at least one of the states is active; an empty list gives false.
bool Navigator::HasState(const StateSet& states) {
    return std::any_of(states.begin(), states.end(),
                       [](GameState s) { return Contains(State().activeSteps, s); });
}

bool Navigator::HasNewState(GameState state, const StateSet& prevStates, const StateSet& newStates) {
    return Contains(newStates, state) && !Contains(prevStates, state);
}

// The returned action holds only the listener's id, not the listener.
std::function<void()> Navigator::OnNavigation(std::function<void(const StateSet&, const StateSet&)> action) {
    auto id = State().changed.AddListener(std::move(action));
    return [id] { State().changed.RemoveListener(id); };
}

void Navigator::Reset() {
    State().activeSteps.clear();
    State().changed.RemoveAllListeners();
}

engine::Task<void> Navigator::Initialize() {
    // The language is asked for only when the player is new.
    bool frenchTerms = Player::GetIsNewPlayer() && LocalizationManager::GetSystemIsoLanguage(true) == "fr-FR";
    // Added rather than reset, so states already active stay.
    AddStates(frenchTerms ? StateSet{GameState::HOME, GameState::EULA} : StateSet{GameState::HOME});
    co_return;
}

}  // namespace quillrun
