/*
 * Checks the static Navigator, which holds the active set of GameState values and tells listeners
 * about changes to it. The fixture's listener records each announcement together with the set
 * stored at that moment, so tests can compare what was announced with what was kept. Add, remove
 * and reset calls announce first and store afterwards, while SetActiveSteps stores without
 * announcing and so serves to prepare a start. Later tests run Navigator as a component to see
 * which set it starts with, and check how a navigation waits for an advert. Because the state is
 * static, tests reset it before and after use.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

using S = GameState;

// Listens from SetUp onwards, so a test sees in calls every announcement made in its body until it
// calls disconnect.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::Reset();
        // The active set is read inside the callback, the one moment that can show whether storing
        // happens before or after announcing. The lambda captures this, so it must not be called
        // once the fixture is gone.
        disconnect = Navigator::OnNavigation([this](const StateSet& previous, const StateSet& next) {
            calls.push_back({previous, next});
            seenDuringCall.push_back(Navigator::ActiveSteps());
        });
    }
    void TearDown() override { Navigator::Reset(); }

    struct Call {
        StateSet previous, next;
    };
    // Filled together with seenDuringCall, one entry each per announcement, so the same index in
    // both describes the same call.
    std::vector<Call> calls;
    std::vector<StateSet> seenDuringCall;
    // Returned by OnNavigation; calling it removes the fixture's listener.
    std::function<void()> disconnect;
};

// One change applied to a prepared set. The expected set is checked twice, as the announced next
// set and as the set stored afterwards.
struct ChangeCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    StateSet start;
    std::function<void()> change;
    StateSet expected;
};

class NavigatorChangeTest : public NavigatorTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(NavigatorChangeTest, AnnouncesThenStores) {
    // Stores silently. Were it to announce, the count below would be two and calls[0] would
    // describe the preparation instead of the change.
    Navigator::SetActiveSteps(GetParam().start);
    GetParam().change();
    ASSERT_EQ(calls.size(), 1u) << "announced on every call, changed or not";
    EXPECT_EQ(calls[0].previous, GetParam().start);
    EXPECT_EQ(calls[0].next, GetParam().expected);
    EXPECT_EQ(seenDuringCall[0], GetParam().start) << "a listener still sees the previous set";
    EXPECT_EQ(Navigator::ActiveSteps(), GetParam().expected);
}

// The comparisons cover order and duplicates, not just membership. AddStates and RemoveStates
// build a set without repeats even where the repeats were already stored: {HOME, HOME} plus WIN
// gives {HOME, WIN}. A change with no effect, such as removing an inactive OOPS, still goes
// through the announcement. The last case shows that a value is not checked against the known
// states: 9 is appended like the others.
INSTANTIATE_TEST_SUITE_P(Cases, NavigatorChangeTest,
                         ::testing::Values(ChangeCase{"AddAppends",
                                                      {S::HOME},
                                                      [] {
                                                          // New states go behind the stored ones in the order
                                                          // given, so HOME stays first and LOADING ends last.
                                                          Navigator::AddStates({S::STORE, S::LOADING});
                                                      },
                                                      {S::HOME, S::STORE, S::LOADING}},
                                           ChangeCase{"AddActiveIsUnchanged",
                                                      {S::IN_GAME, S::STORE},
                                                      [] { Navigator::AddStates({S::STORE}); },
                                                      {S::IN_GAME, S::STORE}},
                                           ChangeCase{"RemoveInactiveIsUnchanged",
                                                      {S::IN_GAME},
                                                      [] { Navigator::RemoveStates({S::OOPS}); },
                                                      {S::IN_GAME}},
                                           ChangeCase{"RemoveKeepsOrder",
                                                      {S::IN_GAME, S::OOPS, S::STORE},
                                                      [] { Navigator::RemoveStates({S::OOPS}); },
                                                      {S::IN_GAME, S::STORE}},
                                           ChangeCase{"ResetKeepsDuplicates",
                                                      {S::IN_GAME},
                                                      [] {
                                                          // ResetStates replaces the set with the list exactly
                                                          // as passed, unlike AddStates, which would reduce
                                                          // the two HOMEs to one.
                                                          Navigator::ResetStates({S::HOME, S::HOME});
                                                      },
                                                      {S::HOME, S::HOME}},
                                           ChangeCase{"AddDropsStoredDuplicates",
                                                      {S::HOME, S::HOME},
                                                      [] { Navigator::AddStates({S::WIN}); },
                                                      {S::HOME, S::WIN}},
                                           ChangeCase{"RemoveDropsStoredDuplicates",
                                                      {S::HOME, S::HOME, S::WIN},
                                                      [] { Navigator::RemoveStates({S::WIN}); },
                                                      {S::HOME}},
                                           ChangeCase{"UnknownValueIsStored",
                                                      {S::HOME},
                                                      [] { Navigator::AddStates({static_cast<S>(9)}); },
                                                      {S::HOME, static_cast<S>(9)}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A listener that navigates during an announcement loses its change. The outer call has already
// worked out {HOME, STORE} but not stored it; the nested call starts from the stored {HOME},
// announces and stores {HOME, LOADING}, and then the outer call overwrites that with its own set.
TEST_F(NavigatorTest, NestedChangeIsAnnouncedButTheOuterSetIsStored) {
    Navigator::SetActiveSteps({S::HOME});
    bool nested = false;
    auto unsubscribe = Navigator::OnNavigation([&](const StateSet&, const StateSet& next) {
        // Reacts to the outer change alone, so the nested announcement, which passes through this
        // listener too, cannot start another round.
        if (!nested && next == StateSet{S::HOME, S::STORE}) {
            nested = true;
            Navigator::AddStates({S::LOADING});
        }
    });
    Navigator::AddStates({S::STORE});
    // The fixture's listener was connected first and hears the outer change before this listener
    // nests, so calls[0] is the outer change and calls[1] the nested one.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].next, (StateSet{S::HOME, S::LOADING})) << "computed from the stored set";
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME, S::STORE}));
    // The listener refers to the local nested, so it is removed before that variable goes out of
    // scope.
    unsubscribe();
}

TEST_F(NavigatorTest, QueriesAndUnsubscribe) {
    Navigator::SetActiveSteps({S::IN_GAME, S::OOPS});
    // HasState asks whether at least one of the given states is active: OOPS is enough here
    // although WIN is not.
    EXPECT_TRUE(Navigator::HasState({S::WIN, S::OOPS}));
    EXPECT_FALSE(Navigator::HasState({S::WIN}));
    // The arguments are the state, the previous set and the next set. The state counts as new only
    // if the previous set lacks it and the next has it, so a state present in both is not new.
    EXPECT_TRUE(Navigator::HasNewState(S::OOPS, {S::IN_GAME}, {S::IN_GAME, S::OOPS}));
    EXPECT_FALSE(Navigator::HasNewState(S::OOPS, {S::IN_GAME, S::OOPS}, {S::IN_GAME, S::OOPS}));
    disconnect();
    Navigator::ResetStates({S::HOME});
    EXPECT_TRUE(calls.empty());
}

struct StartCase {
    const char* name;
    bool newPlayer;
    const char* culture;
    StateSet expected;
};

class NavigatorStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(NavigatorStartTest, StartSetDependsOnNewPlayerAndFranceFrench) {
    // This suite does not use the NavigatorTest fixture, so it must clear the static state itself.
    Navigator::Reset();
    // Declared before the host and so destroyed after it; the preferences file in it is closed by
    // hand at the end, before either goes.
    testsupport::TempDir dir;
    engine::PrefsStore::Open(dir.File("prefs.db"));
    engine::HeadlessHost host;
    auto& services = engine::GameObject::Create("services");
    services.AddComponent<Player>();
    // The player flag and the language must be in place before Navigator is added, since its start
    // set depends on both.
    Player::SetIsNew(GetParam().newPlayer);
    LocalizationManager::SetLanguageOverride(GetParam().culture);
    services.AddComponent<Navigator>();
    auto ready = Navigator::WaitInitialization();
    // Initialization is awaited while the host runs. The limit of 10 makes one that never
    // completes fail here instead of hanging the suite.
    ASSERT_TRUE(host.RunUntil([&] { return ready.IsCompleted(); }, 10));
    EXPECT_EQ(Navigator::ActiveSteps(), GetParam().expected);
    // Language, navigation and preferences are static and would otherwise carry over into the next
    // case.
    LocalizationManager::SetLanguageOverride("");
    Navigator::Reset();
    engine::PrefsStore::Close();
}

// EULA is added behind HOME only if both conditions hold. The fr-CA case shows that French alone
// is not enough, and the returning player that the country alone is not.
INSTANTIATE_TEST_SUITE_P(Cases, NavigatorStartTest,
                         ::testing::Values(StartCase{"NewInFrance", true, "fr-FR", {S::HOME, S::EULA}},
                                           StartCase{"NewInCanada", true, "fr-CA", {S::HOME}},
                                           StartCase{"NewInBritain", true, "en-GB", {S::HOME}},
                                           StartCase{"ReturningInFrance", false, "fr-FR", {S::HOME}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Navigation asks for an interstitial by an event; the advert layer's answer decides when
// the navigation runs, and with no advert layer it runs at once.
TEST(InterstitialRequest, TheListenerRunsTheNavigationWhenItsAdvertCloses) {
    Navigator::Reset();
    std::function<void()> pending;
    {
        // The connection lasts as long as this block, which is how the second half of the test
        // comes to run without a listener.
        engine::ScopedConnection adverts =
            Navigator::OnInterstitialRequested().Connect([&](std::function<void()> then) { pending = then; });
        // With a listener connected, the navigation is handed over as a function and this call
        // returns without running it. The listener decides when, by calling what it was given.
        Navigator::AfterInterstitial([] { Navigator::ResetStates({S::HOMESOLO}); });
        EXPECT_FALSE(Navigator::HasState({S::HOMESOLO})) << "the advert is still showing";
        ASSERT_TRUE(pending);
        pending();
        EXPECT_TRUE(Navigator::HasState({S::HOMESOLO}));
    }
    Navigator::AfterInterstitial([] { Navigator::ResetStates({S::STORE}); });
    EXPECT_TRUE(Navigator::HasState({S::STORE})) << "no advert layer: at once";
    Navigator::Reset();
}

}  // namespace
}  // namespace quillrun
