#pragma once

#include "tournament/Tournament.hpp"

namespace quillrun {

// How an entry into a tournament game was paid.
enum class EntryPayment {
    FreeTry,  // one of the free tries
    Coins,    // the entry cost, from the wallet
    Short,    // no free try and too few coins: nothing paid, the store opens
};

// Pays one entry, whichever screen starts the game (the preview's play button, or the account
// screen once the account exists): a free try while one is left, else the entry cost. The
// payment and the try's number are stored together, so every try deals anew and none is paid
// twice or played unpaid.
EntryPayment PayTournamentEntry(Tournament& tournament);

}  // namespace quillrun
