#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/ALevelMutableData.hpp"
#include "catalogue/LevelDescriptor.hpp"
#include "catalogue/StageLevels.hpp"
#include "engine/core/Result.hpp"

namespace quillrun {

// A playable level: its descriptor and stage (owned by the catalogue, which keeps
// them for the run) plus the player's progress, read from and written to PrefsStore
// under the descriptor's Id.
class GameLevel : public ALevelMutableData {
public:
    // Suffix of the key under which an unreadable stored record is kept aside.
    static constexpr std::string_view kCorruptRecordSuffix = "_CORRUPT";

    // Reads the stored progress. A record that does not read as progress is logged,
    // moved to Id + kCorruptRecordSuffix (then "_2", "_3"... when that key is taken) and
    // the level starts from defaults; a negative score or count reads as 0, logged.
    // Level 0 is always unlocked; that is not written back here.
    GameLevel(const quillrun::LevelDescriptor& level, const StageLevels& stage);

    int LevelIndex() const { return levelIndex_; }
    const quillrun::LevelDescriptor& LevelDescriptor() const { return *descriptor_; }
    const StageLevels& Stage() const { return *stage_; }
    int LetterCount() const { return descriptor_->LetterCount; }
    int LineCount() const { return descriptor_->LineCount; }

    // Points for a word by its length in solo levels (the configuration's values, which a
    // remote setting may change): entry i is a word of i + 1 letters; 0 and 1 are 0.
    static std::array<std::int64_t, 10> WordsSizeReward();
    // WordsSizeReward[wordSize] for 0..9, 0 otherwise.
    static int GetRewardCount(int wordSize);

    // Locked, and the level before it in the catalogue is completed.
    bool CanUnlock() const;
    bool IsCompleted() const { return HighScore >= descriptor_->TargetScore; }
    void Unlock();
    bool IsFirstInStage() const;
    // Records a win with this score, whatever the previous one, and stores it.
    void SaveScore(int score);
    // The larger of HighScore and the descriptor's target.
    int GetTargetScore() const;

    // Whether the stored record was unreadable at construction (and kept aside).
    bool HadCorruptRecord() const { return hadCorruptRecord_; }

    // The stored text of a progress record, and its reading.
    static std::string SerializeProgress(const ALevelMutableData& data);
    static engine::Result<ALevelMutableData> ParseProgress(std::string_view text);

private:
    void PersistLevelData() const;

    const quillrun::LevelDescriptor* descriptor_;
    const StageLevels* stage_;
    int levelIndex_ = 0;
    bool hadCorruptRecord_ = false;
};

}  // namespace quillrun
