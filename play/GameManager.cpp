#include "play/GameManager.hpp"

#include <algorithm>
#include <fstream>

#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Math.hpp"
#include "engine/task/Awaitables.hpp"
#include "play/CardDeck.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "player/PlayerData.hpp"
#include "rules/Replay.hpp"
#include "rules/TournamentRules.hpp"
#include "rules/TournamentSeed.hpp"
#include "rules/WordsLexicon.hpp"

namespace quillrun {

using namespace std::chrono_literals;

GameLevel* GameManager::Level = nullptr;
Tournament* GameManager::TournamentLevel = nullptr;
GameMode GameManager::CurrentGameMode = GameMode::NORMAL;
int& GameManager::CurrentScore = GameManager::Shown().score;
std::vector<std::string>& GameManager::FoundWords = GameManager::Shown().foundWords;
std::string GameManager::RecordPath;
engine::Event<GameLevel*> GameManager::OnGameStarted;
engine::Event<> GameManager::OnGameWon;
engine::Event<const rules::GameEvent&> GameManager::OnSessionEvent;

namespace {
// The words of the game being played, as the level's LoadWords narrowed them: a value the
// session keeps for the whole game. Before the first game it follows whatever Words loaded.
rules::WordsLexicon& LoadedWords() {
    static rules::WordsLexicon words;
    return words;
}
}  // namespace

void GameManager::OnInstanceCreated() {
    listeners_.emplace();
}

void GameManager::Announce(const rules::GameEvent& event) {
    OnSessionEvent.Invoke(event);
}

rules::GameSession& GameManager::Session() {
    // One object for the whole run, assigned anew for each game: the views bind to its fields.
    // Before the first game it answers on the loaded words with a fixed seed.
    static rules::GameSession session(rules::LevelRules{}, LoadedWords(), 0);
    return session;
}

rules::SessionData& GameManager::Shown() {
    static rules::SessionData shown;
    return shown;
}

GameManager::Step GameManager::Act(rules::ActionResult result) {
    Step step{std::move(result.events), Session().TakeStates()};
    // Every event has its state; a session that kept none shows its state as it is now.
    step.states.resize(step.events.size(), Session().Data());
    return step;
}

void GameManager::Show(const rules::GameEvent& event, const rules::SessionData& after) {
    Shown() = after;
    Announce(event);
}

rules::MoveLog& GameManager::Moves() {
    static rules::MoveLog log;
    return log;
}

void GameManager::RecordMove(rules::MoveAction::Kind kind, int row) {
    Moves().actions.push_back({kind, row});
}

// Can run more than once in a game: a failure writes GAME_OVER, and a win after a rescue then
// replaces the file with WIN.
bool GameManager::WriteMoveLog() {
    if (RecordPath.empty())
        return true;
    // The claim goes into a copy, so the live log keeps only rules and moves and can go on growing
    // after a rescue.
    auto log = Moves();
    const auto state = Session().State();
    log.claimed = rules::MoveLog::Claim{
        state == rules::SessionState::Won                                              ? "WIN"
        : state == rules::SessionState::GameOver || state == rules::SessionState::Oops ? "GAME_OVER"
                                                                                       : "UNFINISHED",
        CurrentScore};
    std::ofstream out(RecordPath, std::ios::binary | std::ios::trunc);
    out << log.ToJson();
    // Closed before the test, so that a failure while flushing the last bytes also shows in the
    // stream's state.
    out.close();
    if (!out) {
        engine::Log::Errorf("GameManager: cannot write the move log to {}", RecordPath);
        return false;
    }
    return true;
}

rules::LevelRules GameManager::RulesOf(const GameLevel& level) {
    const auto& d = level.LevelDescriptor();
    rules::LevelRules r;
    r.rowCount = d.LineCount;
    r.rowLength = d.LetterCount;
    // Filled by position: card count, more cards, bomb, double, triple, mystery, trash. The
    // tournament overload must keep the same order.
    r.deck = {d.CardCount,        d.Modifiers.MoreCards, d.Modifiers.Bomb, d.Modifiers.Double,
              d.Modifiers.Triple, d.Modifiers.Mystery,   d.Modifiers.Trash};
    r.mode = GameMode::NORMAL;
    r.target = d.TargetScore;
    for (auto reward : GameLevel::WordsSizeReward())
        r.slotRewards.push_back(static_cast<int>(reward));
    r.freeTrashes = d.Modifiers.Trash;
    return r;
}

rules::LevelRules GameManager::RulesOf(const Tournament& t) {
    // The backend builds the same rules from its record: a remote setting changes solo levels only.
    return rules::TournamentRules(t.Board());
}

void GameManager::BeginSession(rules::LevelRules rules, uint32_t seed) {
    auto& log = Moves();
    log = rules::MoveLog{};
    log.culture = Words::LoadedCulture();
    log.dictionaryVersion = Words::Version();
    log.mode = rules.mode;
    log.seed = seed;
    log.rules = rules;
    if (rules.mode == GameMode::NORMAL && Level)
        log.levelIndex = Level->LevelIndex();
    if (rules.mode == GameMode::TOURNAMENT && TournamentLevel)
        log.tournamentId = std::to_string(TournamentLevel->Tournament_id);
    LoadedWords() = rules::WordsLexicon(Words::Loaded());
    Session() = rules::GameSession(std::move(rules), LoadedWords(), seed);
    // The board takes the session's plays one at a time, with animations between.
    Session().SetStepwise(true);
    Session().SetKeepStates(true);
    Shown() = Session().Data();
}

void GameManager::Reset() {
    Level = nullptr;
    TournamentLevel = nullptr;
    CurrentGameMode = GameMode::NORMAL;
    LoadedWords() = rules::WordsLexicon();
    Session() = rules::GameSession(rules::LevelRules{}, LoadedWords(), 0);
    Shown() = rules::SessionData{};
    Moves() = rules::MoveLog{};
    RecordPath.clear();
    OnGameStarted.RemoveAllListeners();
    OnGameWon.RemoveAllListeners();
    OnSessionEvent.RemoveAllListeners();
}

std::optional<gamelevel::Theme> GameManager::Theme() {
    if (CurrentGameMode == GameMode::TOURNAMENT) {
        if (!TournamentLevel)
            return std::nullopt;
        return TournamentLevel->Theme();
    }
    if (!Level)
        return std::nullopt;
    return Level->Stage().Theme;
}

// Keeps the bare pointer, so the level must outlive its selection. CurrentGameMode is not touched;
// StartGame reads it to choose between level and tournament.
void GameManager::SetSelectedLevel(GameLevel* gamelevel) {
    Level = gamelevel;
}
void GameManager::SetSelectedLevel(Tournament* tournament) {
    TournamentLevel = tournament;
}

engine::Task<void> GameManager::StartGame() {
    CurrentScore = 0;
    if (CurrentGameMode == GameMode::TOURNAMENT) {
        co_await StartTournamentGame();
    } else {
        co_await StartNormalGame();
    }
}

// Throws without a level, before any state of the session changes except the score, which
// StartGame has already set to zero.
engine::Task<void> GameManager::StartNormalGame() {
    engine::Log::Debug("StartNormalGame");
    if (!Level)
        throw std::runtime_error("GameManager: no level selected to start");
    Words::LoadWords(Level->LetterCount());
    // A solo deal is random, from the shared generator (so --seed repeats it), and recorded.
    BeginSession(RulesOf(*Level), static_cast<uint32_t>(IEnumerableExtension::Rand()()));
    LetterSpawn::Clean();
    FoundWords.clear();
    LetterSpawn::LoadLevel(*Level);
    co_await StartDealing(Level->LineCount(), Level->LetterCount());
    OnGameStarted.Invoke(Level);
}

engine::Task<void> GameManager::StartTournamentGame() {
    if (!TournamentLevel)
        throw std::runtime_error("GameManager: no tournament selected to start");
    Words::LoadWords(TournamentLevel->Letter_count);
    // The same player, tournament and try always get the same deal, so the backend can
    // rebuild the game from its moves.
    BeginSession(RulesOf(*TournamentLevel),
                 rules::TournamentSeed(PlayerData::Uuid(), std::to_string(TournamentLevel->Tournament_id),
                                       TournamentLevel->TryNumber()));
    LetterSpawn::Clean();
    FoundWords.clear();
    LetterSpawn::LoadLevel(*TournamentLevel);
    co_await StartDealing(TournamentLevel->Line_count, TournamentLevel->Letter_count);
}

engine::Task<void> GameManager::StartDealing(int lineCount, int letterCount) {
    WordList::CreateRows(lineCount, letterCount);
    co_await engine::Delay(500ms);
    auto serve = Session().Serve();
    if (!serve) {
        engine::Log::Errorf("GameManager: serve refused: {}", serve.refusal);
        co_return;
    }
    co_await ShowStep(Act(std::move(serve)), {});
    co_await WordList::ServeCards();
}

engine::Task<void> GameManager::AddLetter(engine::Ref<LetterCell> letter, engine::Ref<WordRow> row) {
    if (!letter || !row)
        co_return;
    letter->Lock();
    auto& session = Session();
    const int index = WordList::IndexOf(row.Get());
    rules::ActionResult result;
    if (auto pending = session.Pending()) {
        if (pending->row != index) {
            engine::Log::Errorf("GameManager: a card played on row {} while row {} waits for its card", index,
                                pending->row);
            co_return;
        }
        result = session.Continue();
    } else {
        result = session.Place(index);
        if (result)
            RecordMove(rules::MoveAction::Kind::Place, index);
    }
    if (!result) {
        engine::Log::Errorf("GameManager: card on row {} refused: {}", index, result.refusal);
        co_return;
    }
    co_await ShowStep(Act(std::move(result)), letter);
}

engine::Task<void> GameManager::CashRowByTap(engine::Ref<WordRow> row) {
    engine::Ref<LetterCell> card = LetterSpawn::CurrentLetter;
    if (!row || !card)
        co_return;
    const int index = WordList::IndexOf(row.Get());
    auto result = Session().CashRow(index);
    if (!result)
        co_return;
    RecordMove(rules::MoveAction::Kind::Cash, index);
    card->Lock();
    LetterSpawn::UnsetCurrentLetter();
    // A winning cash ends the game with the card unplayed: it fades while the rows cash.
    std::vector<engine::Task<void>> shows;
    if (!Session().Pending())
        shows.push_back(card->Disapear());
    shows.push_back(ShowStep(Act(std::move(result)), card));
    co_await engine::WhenAll(std::move(shows));
}

engine::Task<void> GameManager::ShowStep(Step step, engine::Ref<LetterCell> card, size_t from) {
    for (size_t i = from; i < step.events.size(); ++i) {
        const auto& event = step.events[i];
        const auto& after = step.states[i];
        auto rows = WordList::Rows();
        engine::Ref<WordRow> row;
        if (event.row >= 0 && event.row < static_cast<int>(rows.size()))
            row = rows[static_cast<size_t>(event.row)];
        using rules::EventKind;
        switch (event.kind) {
            case EventKind::CardDealt:
                Shown() = after;
                LetterSpawn::Present(event);
                break;
            case EventKind::MysteryRevealed:
                Show(event, after);
                if (auto* cell = card.Get())
                    cell->AnimateCharacter(event.letter);
                break;
            case EventKind::RowCleared:
                Show(event, after);
                if (row)
                    co_await row->CleanWord();
                break;
            case EventKind::CardPlaced:
                if (row)
                    row->StopShake();
                Show(event, after);
                if (row && card)
                    co_await row->AttachLetter(card.Get());
                break;
            case EventKind::CardMisfit:
                co_await GameOver(row, card, event, after);
                break;
            case EventKind::WordReady:
                if (row)
                    row->StartShake();
                Show(event, after);
                break;
            case EventKind::WordCashed:
                co_await CashWord(row, event, after);
                break;
            case EventKind::CardsAdded:
                Show(event, after);
                // The counter hid itself on an empty deck; the added cards show it again.
                CardDeck::Show();
                break;
            case EventKind::RescueTaken:
                ShowRescue(event, after);
                break;
            case EventKind::LevelWon:
                co_await WonLevel(event, after);
                break;
            case EventKind::GameOver:
                co_await DeckEnded(event, after);
                break;
            case EventKind::CardBinned:
            case EventKind::HintShown:
                Show(event, after);
                break;
        }
    }
    // The session chains a play into a row that a cash emptied: the card on offer (the new
    // deal, or the tapped-for card) goes there now. The opening serve is the deal's own loop.
    auto pending = Session().Pending();
    if (!pending || pending->cause == rules::PendingPlay::Cause::Serve)
        co_return;
    engine::Ref<LetterCell> next = LetterSpawn::CurrentLetter ? LetterSpawn::CurrentLetter : card;
    auto rows = WordList::Rows();
    if (!next || pending->row >= static_cast<int>(rows.size()))
        co_return;
    engine::Ref<WordRow> target(rows[static_cast<size_t>(pending->row)]);
    next->Lock();
    if (next.Get() == LetterSpawn::CurrentLetter.Get())
        LetterSpawn::UnsetCurrentLetter();
    co_await next->GoTo(target);
}

engine::Task<void> GameManager::GameOver(engine::Ref<WordRow> failedRow, engine::Ref<LetterCell> letter,
                                         const rules::GameEvent& misfit, const rules::SessionData& after) {
    if (auto* row = failedRow.Get())
        row->StopShake();
    Show(misfit, after);
    WriteMoveLog();
    if (!letter || !failedRow)
        co_return;
    letter->SetWrong();
    co_await failedRow->AttachLetter(letter.Get());
}

engine::Task<void> GameManager::CashWord(engine::Ref<WordRow> row, const rules::GameEvent& cashed,
                                         const rules::SessionData& after) {
    Show(cashed, after);
    if (row)
        co_await row->CashWord();
}

std::vector<WordRow*> GameManager::GetValidRows() {
    std::vector<WordRow*> valid;
    for (auto* row : WordList::Rows()) {
        if (row->HasValidWord())
            valid.push_back(row);
    }
    return valid;
}

std::vector<std::string> GameManager::GetWords() {
    return WordList::GetWords();
}

engine::Task<void> GameManager::WonLevel(const rules::GameEvent& won, const rules::SessionData& after) {
    co_await engine::Delay(1000ms);
    Show(won, after);
    WriteMoveLog();
    OnGameWon.Invoke();
}

engine::Task<void> GameManager::DeckEnded(const rules::GameEvent& over, const rules::SessionData& after) {
    co_await engine::Delay(1000ms);
    Show(over, after);
    WriteMoveLog();
}

void GameManager::ShowRescue(const rules::GameEvent& rescue, const rules::SessionData& after) {
    for (auto* letter : WordList::GetInvalidLetters()) {
        if (auto* slot = letter->GetSlot())
            slot->Detach();
        letter->Destroy();
    }
    Show(rescue, after);
    // The deck may have run out on the failed card: it shows again with the card added.
    CardDeck::Show();
}

engine::Task<void> GameManager::Rescue() {
    // The session takes the failed card off its rows, shuffles one regular card in and deals;
    // the board shows it.
    auto rescue = Session().TakeRescue();
    if (!rescue) {
        engine::Log::Errorf("GameManager: rescue refused: {}", rescue.refusal);
        co_return;
    }
    RecordMove(rules::MoveAction::Kind::Rescue);
    co_await ShowStep(Act(std::move(rescue)), {});
}

}  // namespace quillrun
