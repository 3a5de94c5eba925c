/*
 * Pins the built-in remote-configuration values by comparing the service with a hand-written list.
 * One test compares the service's default table with the list entry by entry, the other calls each
 * property and looks for repeated keys. A new, moved or changed setting therefore has to be
 * entered in the list as well, at the same position as in the service's table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/RemoteConfigService.hpp"

namespace {

using quillrun::RemoteConfigService;
using RemoteConfig = quillrun::RemoteConfigService::RemoteConfig;

// Ties a key to its property and expected value. The properties are static and take no arguments,
// so a plain function pointer can hold them and a loop can call them.
struct Accessor {
    const char* key;
    std::int64_t (*read)();
    std::int64_t value;
};

// Every property against its key and built-in value, in table order.
const Accessor kAccessors[] = {
    {"intermediate_level_reward", RemoteConfig::IntermediateLevelReward, 25},
    {"first_level_completed_reward_level", RemoteConfig::FirstLevelCompletedRewardLevel, 2},
    {"first_ad_level", RemoteConfig::FirstAdLevel, 3},
    {"first_intermediate_reward_level", RemoteConfig::FirstIntermediateRewardLevel, 10},
    {"reward_video_coin_count", RemoteConfig::RewardVideoCoinCount, 25},
    {"interval_between_ads", RemoteConfig::IntervalBetweenAds, 45},
    {"prefer_usual_words", RemoteConfig::PreferUsualWords, 1},
    {"last_short_word_algorithm_level", RemoteConfig::LastShortWordAlgorithmLevel, 0},
    {"hint_joker_first_level", RemoteConfig::HintJokerFirstLevel, 3},
    {"trash_joker_first_level", RemoteConfig::TrashJokerFirstLevel, 4},
    {"first_fatal_error_level", RemoteConfig::FirstFatalErrorLevel, 7},
    {"booster_card_cost", RemoteConfig::BoosterCardCost, 200},
    {"card_bonus_reward", RemoteConfig::CardBonusReward, 1},
    {"score_bonus_reward", RemoteConfig::ScoreBonusReward, 1},
    {"daily_coin_reward_b4", RemoteConfig::DailyCoinRewardB4, 75},
    {"daily_coin_reward_b3", RemoteConfig::DailyCoinRewardB3, 50},
    {"daily_coin_reward_b2", RemoteConfig::DailyCoinRewardB2, 25},
    {"daily_coin_reward_b1", RemoteConfig::DailyCoinRewardB1, 1},
    {"score_word_length_10", RemoteConfig::ScoreWordLength10, 10000},
    {"score_word_length_9", RemoteConfig::ScoreWordLength9, 5000},
    {"score_word_length_8", RemoteConfig::ScoreWordLength8, 4000},
    {"score_word_length_7", RemoteConfig::ScoreWordLength7, 3000},
    {"score_word_length_6", RemoteConfig::ScoreWordLength6, 2000},
    {"score_word_length_5", RemoteConfig::ScoreWordLength5, 1000},
    {"score_word_length_4", RemoteConfig::ScoreWordLength4, 500},
    {"score_word_length_3", RemoteConfig::ScoreWordLength3, 250},
    {"score_word_length_2", RemoteConfig::ScoreWordLength2, 250},
    {"undo_joker_cost", RemoteConfig::UndoJokerCost, 100},
    {"hint_joker_cost", RemoteConfig::HintJokerCost, 50},
    {"trash_joker_cost", RemoteConfig::TrashJokerCost, 50},
    {"initial_trash_count", RemoteConfig::InitialTrashCount, 1},
    {"initial_undo_count", RemoteConfig::InitialUndoCount, 2},
    {"initial_hint_count", RemoteConfig::InitialHintCount, 1},
    {"initial_coin_count", RemoteConfig::InitialCoinCount, 100},
};

// Order counts as well as content: entry i of the service's table must match entry i of the list,
// from the intermediate reward of 25 down to the initial coin count of 100.
TEST(RemoteConfig, TableHoldsTheKeysInOrderWithTheirValues) {
    const auto& table = RemoteConfigService::DefaultsConfig();
    // Has to stop the test on a mismatch, because the loop uses the table's index on both sides
    // and would run past the end of a shorter list.
    ASSERT_EQ(table.size(), std::size(kAccessors));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, kAccessors[i].key) << "entry " << i;
        EXPECT_EQ(table[i].second, kAccessors[i].value) << kAccessors[i].key;
    }
}

TEST(RemoteConfig, EachPropertyReadsItsOwnKey) {
    for (const auto& accessor : kAccessors) {
        // Goes through the property itself, where the test above reads the table directly, so a
        // property bound to a key with another value shows up here.
        EXPECT_EQ(accessor.read(), accessor.value) << accessor.key;
    }
    std::set<std::string> keys;
    for (const auto& [key, value] : RemoteConfigService::DefaultsConfig()) {
        // insert reports false in second when the key is already in the set, so a repeated key
        // fails at its second appearance and is named in the message.
        EXPECT_TRUE(keys.insert(std::string(key)).second) << "repeated key " << key;
    }
}

}  // namespace
