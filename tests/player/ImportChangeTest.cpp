/*
 * Checks what ImportChange::Between reports when one set of stored entries would be replaced by
 * another. Each row of the table builds the present and the incoming entries with Store, and a
 * single parameterized test compares the flags and level counts with that row. The entries are
 * plain lists in memory, so the cases need no open preference store and share no state.
 */
#include <gtest/gtest.h>

#include "player/ImportChange.hpp"

namespace quillrun {
namespace {

using Entries = std::vector<engine::PrefsStore::Entry>;

engine::PrefsStore::Entry Level(const std::string& id, bool unlocked) {
    return {id, std::string(R"({"HighScore":900,"Unlocked":)") + (unlocked ? "true" : "false") +
                    R"(,"BeatHighscoreCount":0})"};
}

// A store: a balance (none when negative) and the ids of its levels, unlocked or not.
Entries Store(int balance, std::vector<std::pair<std::string, bool>> levels) {
    Entries entries;
    // Leaving the key out is how the table describes a new game; a balance of 0 would be stored as
    // a real entry.
    if (balance >= 0)
        entries.push_back({"BALANCE", balance});
    for (auto& [id, unlocked] : levels)
        entries.push_back(Level(id, unlocked));
    // Texts that are not level records never count as levels.
    entries.push_back({"USERNAME", std::string("ann")});
    entries.push_back({"WORD_REPORT_x", std::string(R"({"report_id":"x","word":"ZORBA"})")});
    return entries;
}

struct ChangeCase {
    const char* name;
    Entries now;
    Entries incoming;
    bool lowersWallet;
    // True when a level unlocked now is not unlocked in the incoming entries, even if the counts
    // agree: a and b against a and c gives 2 and 2, yet b is lost.
    bool locksLevels;
    // Both counts take unlocked levels only. In level_stored_locked the incoming entries hold
    // records for a and b, but b is locked, so levelsAfter is 1.
    int levelsNow;
    int levelsAfter;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ImportChangeTest, AsksOnlyBeforeLosingCoinsOrLevels) {
    const auto& c = GetParam();
    ImportChange change = ImportChange::Between(c.now, c.incoming);
    EXPECT_EQ(change.lowersWallet, c.lowersWallet);
    EXPECT_EQ(change.locksLevels, c.locksLevels);
    // One loss is enough to ask, so the expected answer follows from the two flags and needs no
    // column.
    EXPECT_EQ(change.AsksFirst(), c.lowersWallet || c.locksLevels);
    EXPECT_EQ(change.levelsNow, c.levelsNow);
    EXPECT_EQ(change.levelsAfter, c.levelsAfter);
}

// Far from the starting balance either way, whatever the configuration gives a new player.
constexpr int kMany = 1000000;

INSTANTIATE_TEST_SUITE_P(
    Table, ImportChangeTest,
    ::testing::Values(
        ChangeCase{"same", Store(500, {{"a", true}, {"b", true}}), Store(500, {{"a", true}, {"b", true}}),
                   false, false, 2, 2},
        ChangeCase{"more_coins_more_levels", Store(500, {{"a", true}}),
                   Store(900, {{"a", true}, {"b", true}}), false, false, 1, 2},
        ChangeCase{"fewer_coins", Store(500, {{"a", true}}), Store(499, {{"a", true}}), true, false, 1, 1},
        ChangeCase{"fewer_levels", Store(500, {{"a", true}, {"b", true}}), Store(800, {{"a", true}}), false,
                   true, 2, 1},
        ChangeCase{"level_stored_locked", Store(500, {{"a", true}, {"b", true}}),
                   Store(500, {{"a", true}, {"b", false}}), false, true, 2, 1},
        ChangeCase{"as_many_levels_but_another_one", Store(500, {{"a", true}, {"b", true}}),
                   Store(500, {{"a", true}, {"c", true}}), false, true, 2, 2},
        ChangeCase{"fewer_coins_and_levels", Store(500, {{"a", true}, {"b", true}}), Store(10, {}), true,
                   true, 2, 0},
        ChangeCase{"into_a_new_game", Store(-1, {}), Store(kMany, {{"a", true}}), false, false, 0, 1},
        ChangeCase{"a_new_game_over_progress", Store(kMany, {{"a", true}}), Store(-1, {}), true, true, 1, 0},
        ChangeCase{"negative_stored_balance_reads_as_none", Store(50, {}), Entries{{"BALANCE", -5}}, true,
                   false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun
