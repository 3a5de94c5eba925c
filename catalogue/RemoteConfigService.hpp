#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "catalogue/RemoteConfigBackend.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

// Owns the game's tunable numbers: a fixed table of 34 keys with built-in values.
// Every property returns the built-in value for the whole run. The set-up for the
// remote-configuration backend is wired, but the service's own (empty) start step
// replaces the shared one: Initialize never runs, the service never counts as
// initialised, and so no request reaches the backend.
class RemoteConfigService : public AInGameSingleton<RemoteConfigService> {
public:
    using Entry = std::pair<std::string_view, std::int64_t>;

    // The built-in table in its fixed order; what the set-up registers as defaults.
    static const std::vector<Entry>& DefaultsConfig();

    // One typed read-only accessor per key ("hint_joker_cost" -> HintJokerCost()).
    // Values are 64-bit; callers narrow to int where they need it (all fit).
    class RemoteConfig {
    public:
        static std::int64_t IntermediateLevelReward();
        static std::int64_t FirstLevelCompletedRewardLevel();
        static std::int64_t FirstAdLevel();
        static std::int64_t FirstIntermediateRewardLevel();
        static std::int64_t RewardVideoCoinCount();
        static std::int64_t IntervalBetweenAds();
        static std::int64_t PreferUsualWords();
        static std::int64_t LastShortWordAlgorithmLevel();
        static std::int64_t HintJokerFirstLevel();
        static std::int64_t TrashJokerFirstLevel();
        static std::int64_t FirstFatalErrorLevel();
        static std::int64_t BoosterCardCost();
        static std::int64_t CardBonusReward();
        static std::int64_t ScoreBonusReward();
        static std::int64_t DailyCoinRewardB4();
        static std::int64_t DailyCoinRewardB3();
        static std::int64_t DailyCoinRewardB2();
        static std::int64_t DailyCoinRewardB1();
        static std::int64_t ScoreWordLength10();
        static std::int64_t ScoreWordLength9();
        static std::int64_t ScoreWordLength8();
        static std::int64_t ScoreWordLength7();
        static std::int64_t ScoreWordLength6();
        static std::int64_t ScoreWordLength5();
        static std::int64_t ScoreWordLength4();
        static std::int64_t ScoreWordLength3();
        static std::int64_t ScoreWordLength2();
        static std::int64_t UndoJokerCost();
        static std::int64_t HintJokerCost();
        static std::int64_t TrashJokerCost();
        static std::int64_t InitialTrashCount();
        static std::int64_t InitialUndoCount();
        static std::int64_t InitialHintCount();
        static std::int64_t InitialCoinCount();

        // A value that replaces the built-in one, as a remote setting would (tests and tools;
        // main thread, before the values are read elsewhere). Clear restores the table.
        static void Override(std::string_view key, std::int64_t value);
        static void ClearOverrides();

    private:
        static std::int64_t Get(std::string_view key);
    };

    // The remote-configuration backend the set-up talks to (a local stand-in by default).
    static RemoteConfigBackend& Backend();
    static void SetBackend(std::shared_ptr<RemoteConfigBackend> backend);

    // Called by the host when the application gains (true) or loses input focus. On a
    // gain it awaits the service's initialisation, then one fetch, whose values nothing
    // reads; since the initialisation never completes, it waits there.
    engine::Task<void> OnApplicationFocus(bool hasFocus);

    std::string TypeName() const override { return "RemoteConfigService"; }

protected:
    // The dependency check (any status but available is logged), then the whole table
    // registered as the backend's defaults.
    engine::Task<void> Initialize() override;
    // Replaces the shared start step, and does nothing.
    void Start() override {}
    // Listens to the application's focus while active.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection focusConnection_;
};

}  // namespace quillrun
