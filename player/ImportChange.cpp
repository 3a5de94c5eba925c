/*
 * Works out what replacing the current store entries with incoming ones would do to coins and
 * unlocked levels. Between runs the same two readers over both lists and compares the results; it
 * writes nothing to the store.
 */
#include "player/ImportChange.hpp"

#include <set>
#include <string>

#include "catalogue/GameLevel.hpp"
#include "player/Player.hpp"

namespace quillrun {
namespace {

using Entry = engine::PrefsStore::Entry;

int BalanceOf(const std::vector<Entry>& entries) {
    auto& balance = Player::Balance();
    for (const Entry& entry : entries) {
        if (entry.key != balance.Id())
            continue;
        // The wallet reads a negative or non-integer balance as none at all.
        const int* value = std::get_if<int>(&entry.value);
        // get_if gives null for an entry of another type, which then counts as 0, as a negative
        // balance does.
        return value && *value >= 0 ? *value : 0;
    }
    // An absent key is not the same as 0: it stands for the starting balance, as it does when
    // Player reads the store.
    return balance.DefaultValue();
}

// Level progress is stored under the level's id as a record that says whether it is unlocked.
std::set<std::string> UnlockedLevels(const std::vector<Entry>& entries) {
    std::set<std::string> unlocked;
    for (const Entry& entry : entries) {
        const auto* text = std::get_if<std::string>(&entry.value);
        // Entries of all kinds share the list, so only strings that open like a JSON object are
        // parsed. A record that fails to parse counts as not unlocked.
        if (!text || text->empty() || text->front() != '{')
            continue;
        auto progress = GameLevel::ParseProgress(*text);
        if (progress.Ok() && progress.Value().Unlocked)
            unlocked.insert(entry.key);
    }
    return unlocked;
}

}  // namespace

ImportChange ImportChange::Between(const std::vector<Entry>& now, const std::vector<Entry>& incoming) {
    ImportChange change;
    change.balanceNow = BalanceOf(now);
    change.balanceAfter = BalanceOf(incoming);
    const auto unlockedNow = UnlockedLevels(now);
    const auto unlockedAfter = UnlockedLevels(incoming);
    change.levelsNow = static_cast<int>(unlockedNow.size());
    change.levelsAfter = static_cast<int>(unlockedAfter.size());
    change.lowersWallet = change.balanceAfter < change.balanceNow;
    // Counts alone would miss a swap: with A and B unlocked now and A, C and D incoming, the
    // number rises from 2 to 3, yet B is locked again and the flag is set.
    for (const std::string& level : unlockedNow)
        change.locksLevels = change.locksLevels || !unlockedAfter.count(level);
    return change;
}

}  // namespace quillrun
