/*
 * Loads, updates and stores the player's progress on one level. Construction reads the JSON record
 * kept under the level's Id into the inherited progress fields; SaveScore and Unlock change those
 * fields and finish in PersistLevelData, which writes them back under the same key. The object
 * holds only pointers to its descriptor and stage, so both must outlive it. CanUnlock reaches the
 * preceding level through LevelCatalogue, and the word rewards are read from RemoteConfigService
 * at each call.
 */
#include "catalogue/GameLevel.hpp"

#include "catalogue/LevelCatalogue.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

GameLevel::GameLevel(const quillrun::LevelDescriptor& level, const StageLevels& stage)
    : descriptor_(&level), stage_(&stage), levelIndex_(level.Index) {
    // An empty text is passed over without a log line, leaving the inherited defaults in place.
    std::string stored = engine::PrefsStore::GetString(level.Id);
    if (!stored.empty()) {
        auto progress = ParseProgress(stored);
        if (progress.Ok()) {
            // Assigning through the base replaces the progress fields alone; descriptor_, stage_
            // and levelIndex_ keep their values from the initialiser list.
            static_cast<ALevelMutableData&>(*this) = progress.Value();
            // Scores and counts are never negative: a stored one is refused, not believed.
            for (auto [name, value] :
                 {std::pair<const char*, int*>{"HighScore", &HighScore},
                  std::pair<const char*, int*>{"BeatHighscoreCount", &BeatHighscoreCount}}) {
                // The zero goes into the field only: the stored record keeps its negative number
                // until the next PersistLevelData.
                if (*value < 0) {
                    engine::Log::Errorf(
                        "Catalogue: stored progress of level {} has a negative {} ({}); read as 0", level.Id,
                        name, *value);
                    *value = 0;
                }
            }
        } else {
            // Keep the bad text for inspection and start the level afresh, so one
            // damaged record never stops the catalogue from loading.
            // An earlier copy stays: each damaged record gets the first free name.
            std::string aside = level.Id + std::string(kCorruptRecordSuffix);
            // Each pass rebuilds the name from the Id, so suffixes do not pile up: "x_CORRUPT",
            // "x_CORRUPT_2", "x_CORRUPT_3".
            for (int n = 2; engine::PrefsStore::HasKey(aside); ++n)
                aside = level.Id + std::string(kCorruptRecordSuffix) + "_" + std::to_string(n);
            engine::Log::Errorf("Catalogue: stored progress of level {} is unreadable ({}); kept under {}",
                                level.Id, progress.Error(), aside);
            // The transaction is a named object so that its scope spans both calls; the copy is
            // written before the old key is deleted.
            engine::PrefsStore::Transaction move;
            engine::PrefsStore::SetString(aside, stored);
            engine::PrefsStore::DeleteKey(level.Id);
            hadCorruptRecord_ = true;
        }
    }
    // Runs after the record is read, so a stored Unlocked of false cannot lock level 0.
    if (levelIndex_ == 0) {
        Unlocked = true;
    }
}

std::array<std::int64_t, 10> GameLevel::WordsSizeReward() {
    using RemoteConfig = RemoteConfigService::RemoteConfig;
    // Built anew at each call, so a changed setting shows in the next result.
    return {0,
            0,
            RemoteConfig::ScoreWordLength3(),
            RemoteConfig::ScoreWordLength4(),
            RemoteConfig::ScoreWordLength5(),
            RemoteConfig::ScoreWordLength6(),
            RemoteConfig::ScoreWordLength7(),
            RemoteConfig::ScoreWordLength8(),
            RemoteConfig::ScoreWordLength9(),
            RemoteConfig::ScoreWordLength10()};
}

int GameLevel::GetRewardCount(int wordSize) {
    // The argument is used as the table index, not as a letter count: 2 gives the three-letter
    // value, 9 the ten-letter one, -1 and 10 give 0.
    if (wordSize < 0 || wordSize >= static_cast<int>(WordsSizeReward().size())) {
        return 0;
    }
    // The 64-bit setting is narrowed here, so a configured word value has to fit an int.
    return static_cast<int>(WordsSizeReward()[static_cast<std::size_t>(wordSize)]);
}

bool GameLevel::CanUnlock() const {
    // Level 0 has no predecessor to look up, and an open level has nothing left to unlock.
    if (Unlocked || levelIndex_ <= 0) {
        return false;
    }
    const GameLevel* previous = LevelCatalogue::GetLevel(levelIndex_ - 1);
    ENGINE_ASSERT(previous != nullptr,
                  "GameLevel::CanUnlock needs the catalogue built first (LevelCatalogue::Build)");
    // Covers the case where the assertion lets execution go on.
    if (previous == nullptr) {
        return false;
    }
    // Reaching the target exactly is enough: 500 against a target of 500 opens the next level.
    return previous->HighScore >= previous->LevelDescriptor().TargetScore;
}

void GameLevel::Unlock() {
    Unlocked = true;
    PersistLevelData();
}

bool GameLevel::IsFirstInStage() const {
    return !stage_->Levels.empty() && stage_->Levels.front().Id == descriptor_->Id;
}

void GameLevel::SaveScore(int score) {
    // Tests the old HighScore, so it must come before the assignment below. From 0, a score of 300
    // leaves the count alone; a following 450 adds one.
    if (HighScore > 0) {
        BeatHighscoreCount = engine::SaturatingAdd(BeatHighscoreCount, 1);
    }
    HighScore = score;
    // A won level is open, however it was entered (a tester's --level opens it for the run only).
    if (score >= descriptor_->TargetScore)
        Unlocked = true;
    PersistLevelData();
}

int GameLevel::GetTargetScore() const {
    return HighScore > descriptor_->TargetScore ? HighScore : descriptor_->TargetScore;
}

std::string GameLevel::SerializeProgress(const ALevelMutableData& data) {
    return engine::JsonBinder::Write(data);
}

engine::Result<ALevelMutableData> GameLevel::ParseProgress(std::string_view text) {
    return engine::JsonBinder::Read<ALevelMutableData>(text, engine::JsonNames::IgnoreCase);
}

void GameLevel::PersistLevelData() const {
    // Copies field by field into a plain record; a progress field added to the base must be copied
    // here too, or its default is what gets stored.
    ALevelMutableData data;
    data.HighScore = HighScore;
    data.Unlocked = Unlocked;
    data.BeatHighscoreCount = BeatHighscoreCount;
    engine::PrefsStore::SetString(descriptor_->Id, SerializeProgress(data));
    engine::PrefsStore::Save();
}

}  // namespace quillrun
