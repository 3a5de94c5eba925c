#pragma once

#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"
#include "presentation/debug/DebugSwitches.hpp"

namespace quillrun {

class LetterCell;
class WordRow;

// Switches for testers, set in the layout or for a run with --debug: an automatic player
// that places each new card by itself ("Oriven"), an endless deck, a frozen score, card
// kinds removed from the deck, and entry to the tournament lobby before it unlocks. The
// deck and score switches act in development builds only.
class DebugService : public AInGameSingleton<DebugService> {
public:
    // The deck is topped up to this many cards.
    static constexpr int kInfiniteDeckSize = 100;

    bool EnableOriven = false;
    bool AllowEnterTournament = false;
    int OrivenWaitingTime = 400;
    bool FreezeScore = false;
    bool InfiniteCards = false;
    std::vector<CardType> ModifierBlackList;

    // The switches of this run's command line; applied over the layout's when the service
    // is created.
    static DebugSwitches RunSwitches;
    // Whether the deck and score switches act; true in development builds (tests may
    // change it).
    static bool DevelopmentBuild;

    // Whether the tournament button may open the lobby before its unlock level.
    static bool AllowsEnterTournament();
    // The kinds InfiniteCards may add: every dealt kind not black-listed.
    std::vector<CardType> AllowedCards() const;
    // The first row, in board order, whose word followed by `letter` is a word or can grow
    // into one; null when none can.
    static WordRow* RowFor(char letter);

    // Back to the switches of a build with no command line (tests).
    static void Reset();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "DebugService"; }

protected:
    void BeforeInitialize() override;
    engine::Task<void> Initialize() override;
    void Update() override;

private:
    static engine::Task<void> Play(engine::Ref<DebugService> self, engine::Ref<LetterCell> card);
    engine::ScopedConnection cardReady_;
};

}  // namespace quillrun
