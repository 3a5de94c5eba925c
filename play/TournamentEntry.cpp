/*
 * Charges one tournament try inside a store transaction, taking a free try before touching the
 * wallet.
 */
#include "play/TournamentEntry.hpp"

#include "economy/wallet/Wallet.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

EntryPayment PayTournamentEntry(Tournament& tournament) {
    engine::PrefsStore::Transaction together;
    if (const int left = tournament.FreeTry(); left > 0) {
        tournament.SetFreeTry(left - 1);
        return EntryPayment::FreeTry;
    }
    // A failed spend returns before AddPaidTry, so no try is counted.
    if (!Wallet::Spend(tournament.Coin_cost))
        return EntryPayment::Short;
    tournament.AddPaidTry();
    return EntryPayment::Coins;
}

}  // namespace quillrun
