/*
 * Supplies the game's numeric settings and drives the set-up of a remote-configuration backend.
 * Every accessor goes through Get, which looks in the overrides first and then in the built-in
 * table; it never asks the backend, so a fetch does not change what the accessors return.
 * Separately, Initialize hands the table to the backend as defaults, and a gain of focus triggers
 * a fetch once initialisation has been waited for. The backend slot and the overrides are
 * process-wide, not per service object.
 */
#include "catalogue/RemoteConfigService.hpp"

#include "engine/host/Application.hpp"

#include "catalogue/LocalRemoteConfigBackend.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "rules/WordValues.hpp"

namespace quillrun {

// The one list of valid keys: Override and Get both assert on a key absent from it, so a new
// accessor needs its row here. The table is built at the first call and then kept, and its keys
// view string literals, so they stay valid for the whole run.
const std::vector<RemoteConfigService::Entry>& RemoteConfigService::DefaultsConfig() {
    static const std::vector<Entry> kTable = {
        {"intermediate_level_reward", 25},
        {"first_level_completed_reward_level", 2},
        {"first_ad_level", 3},
        {"first_intermediate_reward_level", 10},
        {"reward_video_coin_count", 25},
        {"interval_between_ads", 45},
        {"prefer_usual_words", 1},
        {"last_short_word_algorithm_level", 0},
        {"hint_joker_first_level", 3},
        {"trash_joker_first_level", 4},
        {"first_fatal_error_level", 7},
        {"booster_card_cost", 200},
        {"card_bonus_reward", 1},
        {"score_bonus_reward", 1},
        {"daily_coin_reward_b4", 75},
        {"daily_coin_reward_b3", 50},
        {"daily_coin_reward_b2", 25},
        {"daily_coin_reward_b1", 1},
        // The word values start from the rules' table, which tournaments keep whatever a
        // remote setting says.
        {"score_word_length_10", rules::kWordValues[9]},
        {"score_word_length_9", rules::kWordValues[8]},
        {"score_word_length_8", rules::kWordValues[7]},
        {"score_word_length_7", rules::kWordValues[6]},
        {"score_word_length_6", rules::kWordValues[5]},
        {"score_word_length_5", rules::kWordValues[4]},
        {"score_word_length_4", rules::kWordValues[3]},
        {"score_word_length_3", rules::kWordValues[2]},
        // Two-letter words are never kept; the key is the configuration's own.
        {"score_word_length_2", 250},
        {"undo_joker_cost", 100},
        {"hint_joker_cost", 50},
        {"trash_joker_cost", 50},
        {"initial_trash_count", 1},
        {"initial_undo_count", 2},
        {"initial_hint_count", 1},
        {"initial_coin_count", 100},
    };
    return kTable;
}

namespace {

// Holds the local backend from the first use, and SetBackend replaces null with a new local one,
// so the slot is never empty and callers may dereference it.
std::shared_ptr<RemoteConfigBackend>& BackendSlot() {
    static std::shared_ptr<RemoteConfigBackend> backend = std::make_shared<LocalRemoteConfigBackend>();
    return backend;
}

}  // namespace

// The reference does not keep the backend alive: after SetBackend it may dangle unless someone
// else holds the pointer. Code that suspends copies the shared pointer instead.
RemoteConfigBackend& RemoteConfigService::Backend() {
    return *BackendSlot();
}

// Passing null puts a fresh local backend back in place.
void RemoteConfigService::SetBackend(std::shared_ptr<RemoteConfigBackend> backend) {
    BackendSlot() = backend ? std::move(backend) : std::make_shared<LocalRemoteConfigBackend>();
}

engine::Task<void> RemoteConfigService::Initialize() {
    // Hold the backend for the whole set-up, even if another is installed meanwhile.
    std::shared_ptr<RemoteConfigBackend> backend = BackendSlot();
    auto status = co_await backend->CheckDependencies();
    // An unavailable status is logged but does not end the set-up: the defaults are registered all
    // the same.
    if (status != RemoteConfigBackend::DependencyStatus::Available) {
        engine::Log::Errorf(
            "RemoteConfig: could not resolve all dependencies of the remote-configuration service: {}",
            RemoteConfigBackend::StatusName(status));
    }
    // The parameter is taken by value, so the backend receives its own copy of the table.
    co_await backend->SetDefaults(DefaultsConfig());
}

// The connected handler captures this, so OnDisable has to disconnect it before the service goes
// away. The focus flag is captured by value because the routine may run on after the handler has
// returned.
void RemoteConfigService::OnEnable() {
    focusConnection_ = engine::Application::FocusChanged().Connect([this](bool hasFocus) {
        (void)StartRoutine([this, hasFocus] { return OnApplicationFocus(hasFocus); });
    });
}

void RemoteConfigService::OnDisable() { focusConnection_.Disconnect(); }

engine::Task<void> RemoteConfigService::OnApplicationFocus(bool hasFocus) {
    // Losing focus ends the routine at once; only a gain leads to a fetch.
    if (!hasFocus) {
        co_return;
    }
    co_await WaitInitialization();
    // Read after the wait, so a backend installed in the meantime is the one used. The local copy
    // then keeps it alive until the fetch has finished.
    std::shared_ptr<RemoteConfigBackend> backend = BackendSlot();
    co_await backend->Fetch();
}

namespace {
// Kept apart from the built-in table, so clearing the overrides brings the original values back.
std::vector<RemoteConfigService::Entry>& Overrides() {
    static std::vector<RemoteConfigService::Entry> overrides;
    return overrides;
}
}  // namespace

void RemoteConfigService::RemoteConfig::Override(std::string_view key, std::int64_t value) {
    for (const auto& [name, builtIn] : DefaultsConfig()) {
        if (name == key) {
            // Removing the earlier entry first keeps at most one per key, so the last value set
            // wins.
            std::erase_if(Overrides(), [&](const Entry& e) { return e.first == key; });
            // Stores the table's own name, not the caller's key: the key is only a view and its
            // text may be gone after the call, while the table's text stays.
            Overrides().emplace_back(name, value);
            return;
        }
    }
    // Reached when no row matches; the overrides are then unchanged.
    ENGINE_ASSERT(false, "RemoteConfig::Override: the key must be one of the built-in table");
}

void RemoteConfigService::RemoteConfig::ClearOverrides() {
    Overrides().clear();
}

std::int64_t RemoteConfigService::RemoteConfig::Get(std::string_view key) {
    // Overrides are searched first, which is what lets them hide the built-in value.
    for (const auto& [name, value] : Overrides()) {
        if (name == key)
            return value;
    }
    for (const auto& [name, value] : DefaultsConfig()) {
        if (name == key) {
            return value;
        }
    }
    ENGINE_ASSERT(false, "RemoteConfig: every accessor key must be in the built-in table");
    // The result for an unknown key if the assertion lets execution go on.
    return 0;
}

// The accessors below each pass one literal key to Get, at every call, so an override shows from
// the next call on. The compiler does not check the key: a misspelt one surfaces only at Get's
// assertion.
std::int64_t RemoteConfigService::RemoteConfig::IntermediateLevelReward() {
    return Get("intermediate_level_reward");
}
std::int64_t RemoteConfigService::RemoteConfig::FirstLevelCompletedRewardLevel() {
    return Get("first_level_completed_reward_level");
}
std::int64_t RemoteConfigService::RemoteConfig::FirstAdLevel() {
    return Get("first_ad_level");
}
std::int64_t RemoteConfigService::RemoteConfig::FirstIntermediateRewardLevel() {
    return Get("first_intermediate_reward_level");
}
std::int64_t RemoteConfigService::RemoteConfig::RewardVideoCoinCount() {
    return Get("reward_video_coin_count");
}
std::int64_t RemoteConfigService::RemoteConfig::IntervalBetweenAds() {
    return Get("interval_between_ads");
}
// Comes back as a number, 1 by default, not as a bool.
std::int64_t RemoteConfigService::RemoteConfig::PreferUsualWords() {
    return Get("prefer_usual_words");
}
std::int64_t RemoteConfigService::RemoteConfig::LastShortWordAlgorithmLevel() {
    return Get("last_short_word_algorithm_level");
}
std::int64_t RemoteConfigService::RemoteConfig::HintJokerFirstLevel() {
    return Get("hint_joker_first_level");
}
std::int64_t RemoteConfigService::RemoteConfig::TrashJokerFirstLevel() {
    return Get("trash_joker_first_level");
}
std::int64_t RemoteConfigService::RemoteConfig::FirstFatalErrorLevel() {
    return Get("first_fatal_error_level");
}
std::int64_t RemoteConfigService::RemoteConfig::BoosterCardCost() {
    return Get("booster_card_cost");
}
std::int64_t RemoteConfigService::RemoteConfig::CardBonusReward() {
    return Get("card_bonus_reward");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreBonusReward() {
    return Get("score_bonus_reward");
}
std::int64_t RemoteConfigService::RemoteConfig::DailyCoinRewardB4() {
    return Get("daily_coin_reward_b4");
}
std::int64_t RemoteConfigService::RemoteConfig::DailyCoinRewardB3() {
    return Get("daily_coin_reward_b3");
}
std::int64_t RemoteConfigService::RemoteConfig::DailyCoinRewardB2() {
    return Get("daily_coin_reward_b2");
}
std::int64_t RemoteConfigService::RemoteConfig::DailyCoinRewardB1() {
    return Get("daily_coin_reward_b1");
}
// The accessors for lengths 10 down to 3 feed GameLevel::WordsSizeReward, so overriding one
// changes the reward for that length: key 10 sets entry 9.
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength10() {
    return Get("score_word_length_10");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength9() {
    return Get("score_word_length_9");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength8() {
    return Get("score_word_length_8");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength7() {
    return Get("score_word_length_7");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength6() {
    return Get("score_word_length_6");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength5() {
    return Get("score_word_length_5");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength4() {
    return Get("score_word_length_4");
}
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength3() {
    return Get("score_word_length_3");
}
// WordsSizeReward does not read this one; its entry for two letters is a fixed 0, whatever is set
// here.
std::int64_t RemoteConfigService::RemoteConfig::ScoreWordLength2() {
    return Get("score_word_length_2");
}
std::int64_t RemoteConfigService::RemoteConfig::UndoJokerCost() {
    return Get("undo_joker_cost");
}
std::int64_t RemoteConfigService::RemoteConfig::HintJokerCost() {
    return Get("hint_joker_cost");
}
std::int64_t RemoteConfigService::RemoteConfig::TrashJokerCost() {
    return Get("trash_joker_cost");
}
std::int64_t RemoteConfigService::RemoteConfig::InitialTrashCount() {
    return Get("initial_trash_count");
}
std::int64_t RemoteConfigService::RemoteConfig::InitialUndoCount() {
    return Get("initial_undo_count");
}
std::int64_t RemoteConfigService::RemoteConfig::InitialHintCount() {
    return Get("initial_hint_count");
}
// Gives 100 from the table; after Override("initial_coin_count", 500) it gives 500, and after
// ClearOverrides 100 again.
std::int64_t RemoteConfigService::RemoteConfig::InitialCoinCount() {
    return Get("initial_coin_count");
}

}  // namespace quillrun
