#pragma once

#include <vector>

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

// What an import would do to the player's standing: the coins and the unlocked levels before
// and after. The window asks before an import that takes coins away or locks a level again.
struct ImportChange {
    int balanceNow = 0;
    int balanceAfter = 0;
    int levelsNow = 0;
    int levelsAfter = 0;
    bool lowersWallet = false;
    // Some level unlocked now is not unlocked in the document (even when it unlocks others).
    bool locksLevels = false;

    bool AsksFirst() const { return lowersWallet || locksLevels; }

    // Compares two sets of store entries (the store now, a checked document).
    static ImportChange Between(const std::vector<engine::PrefsStore::Entry>& now,
                                const std::vector<engine::PrefsStore::Entry>& incoming);
};

}  // namespace quillrun
