#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "catalogue/GameLevel.hpp"
#include "catalogue/Theme.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"
#include "play/EmptyDeckError.hpp"
#include "play/events/GameAnalytics.hpp"
#include "play/events/GamePopups.hpp"
#include "play/events/GameRewards.hpp"
#include "play/events/GameSounds.hpp"
#include "rules/GameEvent.hpp"
#include "rules/GameSession.hpp"
#include "rules/MoveLog.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

class LetterCell;
class WordRow;

// Runs one game from the deal to the win or the failure over the rules' game session: the
// placement rule, cashing, winning and losing come from it, the screens animate them. The
// score, the found words and the deck are views of the one session; the service instance
// only gives the game's flows an owner that ends them when the scene goes.
class GameManager : public AInGameSingleton<GameManager> {
public:
    static GameLevel* Level;
    static Tournament* TournamentLevel;
    static GameMode CurrentGameMode;
    // Views of the score and found words as the board shows them (Shown()).
    static int& CurrentScore;
    static std::vector<std::string>& FoundWords;
    static engine::Event<GameLevel*> OnGameStarted;
    static engine::Event<> OnGameWon;
    // The session's events in order, each as the board shows it: the game's sounds, screens,
    // rewards and analytics listen here.
    static engine::Event<const rules::GameEvent&> OnSessionEvent;
    static void Announce(const rules::GameEvent& event);

    // What an action did: its events, each with the session's state just after it.
    struct Step {
        std::vector<rules::GameEvent> events;
        std::vector<rules::SessionData> states;
    };
    // The session's events of this action with the states they left.
    static Step Act(rules::ActionResult result);
    // The game as the board shows it: the session's state after the last event shown. The
    // session runs ahead while a play is animated; the score, deck and row views read this.
    static rules::SessionData& Shown();
    // Shows one event: the views move on to the state it left, then its listeners hear it.
    static void Show(const rules::GameEvent& event, const rules::SessionData& after);
    // Animates a step's events in order from `from`, then makes the play the session chains
    // after them (a card into a row an automatic cash or a tap emptied). `card` is the card
    // the action played.
    static engine::Task<void> ShowStep(Step step, engine::Ref<LetterCell> card, size_t from = 0);

    // The tournament's theme in a tournament game, else the selected level's stage theme.
    static std::optional<gamelevel::Theme> Theme();

    static void SetSelectedLevel(GameLevel* gamelevel);
    static void SetSelectedLevel(Tournament* tournament);

    // Deals and serves a new game of the selected level or tournament.
    static engine::Task<void> StartGame();
    // A card played on a row: the session's placement rule, then its events animated. The
    // play the session has pending (the opening serve, a chained play) when there is one,
    // else the player's.
    static engine::Task<void> AddLetter(engine::Ref<LetterCell> letter, engine::Ref<WordRow> row);
    // A tap on a row holding a valid word: the session cashes it, and the card on offer goes
    // into the emptied row unless the cash won the game.
    static engine::Task<void> CashRowByTap(engine::Ref<WordRow> row);
    // Rows whose word is valid, top to bottom.
    static std::vector<WordRow*> GetValidRows();
    static std::vector<std::string> GetWords();
    // After OOPS: removes the failed card, reshuffles with one regular card more, deals.
    static engine::Task<void> Rescue();

    // Runs a flow of the game (a coroutine lambda) owned by the service when there is one,
    // so it ends with the scene, and never by a card or row it destroys on the way.
    template <typename Start>
    static engine::Task<void> RunFlow(Start&& start);

    // The rules' state of the current game, and its draws.
    static rules::GameSession& Session();
    // The current game's move log: its words, rules, seed and the player's actions so far.
    static rules::MoveLog& Moves();
    static void RecordMove(rules::MoveAction::Kind kind, int row = -1);
    // Where the move log is written when a game ends (--record); empty writes nothing.
    static std::string RecordPath;
    // Writes the move log with the result reached so far; false (and an error line) when the
    // file cannot be written.
    static bool WriteMoveLog();

    static rules::LevelRules RulesOf(const GameLevel& level);
    static rules::LevelRules RulesOf(const Tournament& tournament);

    // Back to a clean game (tests).
    static void Reset();

    std::string TypeName() const override { return "GameManager"; }

protected:
    // The registered instance owns the listeners, so they end with the game's scene; the
    // order is the order each event reaches them (a sound before the screen it opens).
    void OnInstanceCreated() override;

private:
    struct Listeners {
        GameSounds sounds;
        GamePopups popups;
        GameRewards rewards;
        GameAnalytics analytics;
    };
    std::optional<Listeners> listeners_;

    static engine::Task<void> StartNormalGame();
    static engine::Task<void> StartTournamentGame();
    static engine::Task<void> StartDealing(int lineCount, int letterCount);
    static void BeginSession(rules::LevelRules rules, uint32_t seed);
    // The board's side of the session's events.
    static engine::Task<void> GameOver(engine::Ref<WordRow> failedRow, engine::Ref<LetterCell> letter,
                                       const rules::GameEvent& misfit, const rules::SessionData& after);
    static engine::Task<void> CashWord(engine::Ref<WordRow> row, const rules::GameEvent& cashed,
                                       const rules::SessionData& after);
    static engine::Task<void> WonLevel(const rules::GameEvent& won, const rules::SessionData& after);
    static engine::Task<void> DeckEnded(const rules::GameEvent& over, const rules::SessionData& after);
    static void ShowRescue(const rules::GameEvent& rescue, const rules::SessionData& after);
};

template <typename Start>
engine::Task<void> GameManager::RunFlow(Start&& start) {
    // A deal from an empty deck ends its flow: the end of the deck has been handled by then.
    auto guarded = [start = std::forward<Start>(start)]() mutable -> engine::Task<void> {
        try {
            co_await start();
        } catch (const EmptyDeckError& e) {
            engine::Log::Debugf("GameManager: flow stopped: {}", e.what());
        }
    };
    if (auto* instance = Instance())
        return instance->StartRoutine(std::move(guarded));
    return engine::LaunchUnowned(std::move(guarded));
}

}  // namespace quillrun
