/*
 * Checks how a level's progress is read from the preferences, changed and stored again, using a
 * small catalogue of three levels in two stages. LevelCatalogue::Build reads the stored records,
 * so a test writes a record and then builds, or builds a second time to act out a new start.
 * SaveScore and Unlock write the record back under the level's id. Damaged, negative and extreme
 * values are covered, as are the unlocking rules and the reward table.
 */
#include <gtest/gtest.h>

#include "catalogue/GameLevel.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/catalogue/PrefsFixture.hpp"

namespace {

using engine::PrefsStore;
using quillrun::GameLevel;
using quillrun::LevelCatalogue;
using quillrun::LevelDescriptor;
using quillrun::StageLevels;

// Makes a descriptor in which id, index and target vary; the other values are the same for each
// level and matter only to the descriptor test.
LevelDescriptor Level(const char* id, int index, int target) {
    LevelDescriptor level;
    level.Id = id;
    level.Index = index;
    level.TargetScore = target;
    level.LetterCount = 4;
    level.LineCount = 3;
    level.CardCount = 30;
    return level;
}

// Two stages: L0, L1 | L2.
std::vector<StageLevels> TwoStages() {
    StageLevels first;
    first.Id = "S1";
    first.Levels = {Level("L0", 0, 1000), Level("L1", 1, 1200)};
    StageLevels second;
    second.Id = "S2";
    // The index runs on across stages, so the first level of the second stage has index 2, not 0.
    second.Levels = {Level("L2", 2, 1500)};
    return {first, second};
}

class GameLevelTest : public testsupport::PrefsFixture {
protected:
    // The catalogue is dropped before the base fixture takes down the preferences that its levels
    // store to.
    void TearDown() override {
        LevelCatalogue::Reset();
        PrefsFixture::TearDown();
    }
    // The result is dereferenced without a check, so the index must be one of the built catalogue,
    // 0 to 2 for TwoStages.
    GameLevel& At(int index) { return *LevelCatalogue::GetLevel(index); }
};

TEST_F(GameLevelTest, FirstLevelIsUnlockedWithoutAStoredRecord) {
    LevelCatalogue::Build(TwoStages());
    EXPECT_TRUE(At(0).Unlocked);
    EXPECT_FALSE(At(1).Unlocked);
    EXPECT_FALSE(PrefsStore::HasKey("L0")) << "level 0's record is written only on Unlock or SaveScore";
    At(0).SaveScore(1250);
    EXPECT_EQ(PrefsStore::GetString("L0"), R"({"HighScore":1250,"Unlocked":true,"BeatHighscoreCount":0})");
}

// The text is compared exactly, so a change in key order or spacing shows up here, even if the
// reader would still accept it.
TEST_F(GameLevelTest, StoredFormIsExactAndReadsBack) {
    LevelCatalogue::Build(TwoStages());
    At(1).Unlock();
    EXPECT_EQ(PrefsStore::GetString("L1"), R"({"HighScore":0,"Unlocked":true,"BeatHighscoreCount":0})");
    At(1).SaveScore(1250);
    EXPECT_EQ(PrefsStore::GetString("L1"), R"({"HighScore":1250,"Unlocked":true,"BeatHighscoreCount":0})");

    // Building again reads L1 from the store, so the values below come from the written record and
    // not from memory.
    LevelCatalogue::Build(TwoStages());
    EXPECT_EQ(At(1).HighScore, 1250);
    EXPECT_TRUE(At(1).Unlocked);
    EXPECT_EQ(At(1).BeatHighscoreCount, 0);
}

struct StoredCase {
    const char* stored;
    int highScore;
    bool unlocked;
    int beatCount;

    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.stored; }
};

class StoredRecordReading : public GameLevelTest, public ::testing::WithParamInterface<StoredCase> {};

// Unknown, missing or differently cased keys do not make a record corrupt; a field that finds no
// key takes its default of 0 or false.
TEST_P(StoredRecordReading, BindsIgnoringCaseWithDefaults) {
    PrefsStore::SetString("L1", GetParam().stored);
    LevelCatalogue::Build(TwoStages());
    EXPECT_FALSE(At(1).HadCorruptRecord());
    EXPECT_EQ(At(1).HighScore, GetParam().highScore);
    EXPECT_EQ(At(1).Unlocked, GetParam().unlocked);
    EXPECT_EQ(At(1).BeatHighscoreCount, GetParam().beatCount);
}

// Case is ignored but other characters are not: "highscore" sets the score to 900, while
// "High_Score" matches nothing and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRecordReading,
    ::testing::Values(StoredCase{R"({"highscore":900,"UNLOCKED":true,"beatHighscoreCount":2})", 900, true, 2},
                      StoredCase{R"({"Unlocked":true})", 0, true, 0},
                      StoredCase{R"({"HighScore":10,"Extra":"ignored"})", 10, false, 0},
                      StoredCase{R"({"High_Score":10})", 0, false, 0},
                      StoredCase{R"( { "HighScore" : 7 } )", 7, false, 0}));

class CorruptRecord : public GameLevelTest, public ::testing::WithParamInterface<const char*> {};

// Both levels get the same damaged text because their defaults differ: level 0 must come back
// unlocked and level 1 locked.
TEST_P(CorruptRecord, IsKeptAsideAndTheLevelStartsFromDefaults) {
    PrefsStore::SetString("L0", GetParam());
    PrefsStore::SetString("L1", GetParam());
    LevelCatalogue::Build(TwoStages());

    for (int index : {0, 1}) {
        const GameLevel& level = At(index);
        const std::string id = level.LevelDescriptor().Id;
        EXPECT_TRUE(level.HadCorruptRecord());
        EXPECT_EQ(level.HighScore, 0);
        EXPECT_EQ(level.BeatHighscoreCount, 0);
        // The damaged text is moved, not copied: the normal key is gone, so the next Build finds
        // no record to complain about.
        EXPECT_FALSE(PrefsStore::HasKey(id));
        EXPECT_EQ(PrefsStore::GetString(id + "_CORRUPT"), GetParam());
    }
    EXPECT_TRUE(At(0).Unlocked) << "level 0 stays playable";
    EXPECT_FALSE(At(1).Unlocked);
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Catalogue: stored progress of level L1"));

    // The next start reads cleanly and a new win is stored in the normal form.
    At(1).SaveScore(300);
    LevelCatalogue::Build(TwoStages());
    EXPECT_FALSE(At(1).HadCorruptRecord());
    EXPECT_EQ(At(1).HighScore, 300);
}

// Covers text that is not JSON, an object cut short, a string in place of a number, a number in
// place of a bool, a score of 99999999999 that exceeds the int maximum of 2147483647, and JSON
// that is not an object.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptRecord,
                         ::testing::Values("not json", R"({"HighScore":12)", R"({"HighScore":"12"})",
                                           R"({"Unlocked":1})", R"({"HighScore":99999999999})", "[1,2,3]",
                                           "null", "\xff\xfe\x01"));

// A second damaged record of the same level keeps the first kept-aside copy.
TEST_F(GameLevelTest, SecondCorruptRecordKeepsTheFirstCopy) {
    PrefsStore::SetString("L1", "first damage");
    LevelCatalogue::Build(TwoStages());
    // Writing to the normal key again imitates damage that happens after the first record was set
    // aside; its copy needs a new name, here with the suffix _2.
    PrefsStore::SetString("L1", "second damage");
    LevelCatalogue::Build(TwoStages());
    EXPECT_EQ(PrefsStore::GetString("L1_CORRUPT"), "first damage");
    EXPECT_EQ(PrefsStore::GetString("L1_CORRUPT_2"), "second damage");
    EXPECT_FALSE(PrefsStore::HasKey("L1"));
}

// Unlike a corrupt record, one with a negative number stays in use: that field reads as 0 and the
// others keep their stored values.
struct NegativeCase {
    const char* stored;
    int highScore;
    int beatCount;
    bool unlocked;
};

class NegativeRecord : public GameLevelTest, public ::testing::WithParamInterface<NegativeCase> {};

// Negative scores and counts are refused on read with a log line; the rest of the record holds.
TEST_P(NegativeRecord, ReadsAsZeroWithALogLine) {
    PrefsStore::SetString("L1", GetParam().stored);
    LevelCatalogue::Build(TwoStages());
    EXPECT_EQ(At(1).HighScore, GetParam().highScore);
    EXPECT_EQ(At(1).BeatHighscoreCount, GetParam().beatCount);
    EXPECT_EQ(At(1).Unlocked, GetParam().unlocked);
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error,
                                      "Catalogue: stored progress of level L1 has a negative"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NegativeRecord,
    ::testing::Values(NegativeCase{R"({"HighScore":-5,"Unlocked":true,"BeatHighscoreCount":2})", 0, 2, true},
                      NegativeCase{R"({"HighScore":900,"Unlocked":true,"BeatHighscoreCount":-2147483648})",
                                   900, 0, true}));

// A score of 1000 saved over the stored 900 would add one to the count, and adding one to
// 2147483647 overflows a signed int, so the count must stay where it is.
TEST_F(GameLevelTest, BeatCountHoldsAtTheLargestInt) {
    PrefsStore::SetString("L1", R"({"HighScore":900,"Unlocked":true,"BeatHighscoreCount":2147483647})");
    LevelCatalogue::Build(TwoStages());
    At(1).SaveScore(1000);
    EXPECT_EQ(At(1).BeatHighscoreCount, 2147483647);
}

// The first save finds a high score of 0 and counts nothing. The second finds 800 and raises the
// count to 1, although 600 is lower. Neither reaches the target of 1200, so the level remains
// locked.
TEST_F(GameLevelTest, SaveScoreCountsOnlyWinsOverAStoredScore) {
    LevelCatalogue::Build(TwoStages());
    GameLevel& level = At(1);
    level.SaveScore(800);
    EXPECT_EQ(level.HighScore, 800);
    EXPECT_EQ(level.BeatHighscoreCount, 0);
    level.SaveScore(600);
    EXPECT_EQ(level.HighScore, 600) << "the last win is stored, not the best";
    EXPECT_EQ(level.BeatHighscoreCount, 1);
    EXPECT_EQ(PrefsStore::GetString("L1"), R"({"HighScore":600,"Unlocked":false,"BeatHighscoreCount":1})");
}

// The two scores lie either side of the target of 1500: 1499 leaves the level locked, and exactly
// 1500 unlocks it. The count becomes 1 because 1499 was already stored.
TEST_F(GameLevelTest, AWinIsStoredUnlockedAndAScoreBelowTheTargetChangesNoLock) {
    LevelCatalogue::Build(TwoStages());
    At(2).SaveScore(1499);
    EXPECT_EQ(PrefsStore::GetString("L2"), R"({"HighScore":1499,"Unlocked":false,"BeatHighscoreCount":0})");
    At(2).SaveScore(1500);
    EXPECT_EQ(PrefsStore::GetString("L2"), R"({"HighScore":1500,"Unlocked":true,"BeatHighscoreCount":1})");
}

TEST_F(GameLevelTest, TargetScoreIsTheLargerOfHighScoreAndTarget) {
    LevelCatalogue::Build(TwoStages());
    GameLevel& level = At(0);  // target 1000
    EXPECT_EQ(level.GetTargetScore(), 1000);
    EXPECT_FALSE(level.IsCompleted());
    level.SaveScore(1500);
    EXPECT_EQ(level.GetTargetScore(), 1500);
    EXPECT_TRUE(level.IsCompleted());
    // A lower score replaces the higher one, so completion can be lost: the larger of 900 and 1000
    // is 1000 again, and 900 does not reach it.
    level.SaveScore(900);
    EXPECT_EQ(level.GetTargetScore(), 1000);
    EXPECT_FALSE(level.IsCompleted());
}

struct UnlockCase {
    const char* name;
    int previousScore;  // stored for the level before L1 (L0, target 1000)
    bool unlocked;      // L1 already unlocked
    bool expected;
    friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
};

class CanUnlock : public GameLevelTest, public ::testing::WithParamInterface<UnlockCase> {};

// Saving the score on L0 decides whether the level before L1 is complete, and Unlock on L1 sets
// the other half of the condition. Level 0 has no level before it, so its answer must be false in
// each case.
TEST_P(CanUnlock, NeedsALockedLevelAfterACompletedOne) {
    LevelCatalogue::Build(TwoStages());
    At(0).SaveScore(GetParam().previousScore);
    if (GetParam().unlocked) {
        At(1).Unlock();
    }
    EXPECT_EQ(At(1).CanUnlock(), GetParam().expected);
    EXPECT_FALSE(At(0).CanUnlock()) << "level 0, whatever the scores";
}

// 999 and 1000 sit either side of L0's target, and AlreadyUnlocked has a score that would suffice,
// so its false result comes from the lock alone.
INSTANTIATE_TEST_SUITE_P(Cases, CanUnlock,
                         ::testing::Values(UnlockCase{"PreviousCompleted", 1000, false, true},
                                           UnlockCase{"PreviousAboveTarget", 5000, false, true},
                                           UnlockCase{"PreviousShort", 999, false, false},
                                           UnlockCase{"PreviousNeverWon", 0, false, false},
                                           UnlockCase{"AlreadyUnlocked", 5000, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// L1 closes the first stage and L2 opens the second, so the level before is found by index over
// the whole catalogue and not within a stage.
TEST_F(GameLevelTest, CanUnlockLooksAcrossStages) {
    LevelCatalogue::Build(TwoStages());
    At(1).SaveScore(1200);
    EXPECT_TRUE(At(2).CanUnlock());
    At(2).Unlock();
    EXPECT_FALSE(At(2).CanUnlock());
}

TEST_F(GameLevelTest, FirstInStageAndDescriptorValues) {
    LevelCatalogue::Build(TwoStages());
    EXPECT_TRUE(At(0).IsFirstInStage());
    EXPECT_FALSE(At(1).IsFirstInStage());
    EXPECT_TRUE(At(2).IsFirstInStage());
    EXPECT_EQ(At(2).LevelIndex(), 2);
    EXPECT_EQ(At(2).Stage().Id, "S2");
    EXPECT_EQ(At(2).LetterCount(), 4);
    EXPECT_EQ(At(2).LineCount(), 3);
}

struct RewardCase {
    int wordSize;
    int expected;

    friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << "wordSize " << c.wordSize; }
};

// GetRewardCount is static and reads no level, so this suite does without the preferences fixture
// and the catalogue.
class RewardCount : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardCount, ReadsTheTableWithinBounds) {
    EXPECT_EQ(GameLevel::GetRewardCount(GetParam().wordSize), GetParam().expected);
}

// Sizes 2 to 9 have a reward and the rest give 0. The int limits check that an extreme size is
// refused before it could be used as a table index.
INSTANTIATE_TEST_SUITE_P(Cases, RewardCount,
                         ::testing::Values(RewardCase{-1, 0}, RewardCase{0, 0}, RewardCase{1, 0},
                                           RewardCase{2, 250}, RewardCase{3, 500}, RewardCase{4, 1000},
                                           RewardCase{5, 2000}, RewardCase{6, 3000}, RewardCase{7, 4000},
                                           RewardCase{8, 5000}, RewardCase{9, 10000}, RewardCase{10, 0},
                                           RewardCase{INT32_MIN, 0}, RewardCase{INT32_MAX, 0}));

}  // namespace
