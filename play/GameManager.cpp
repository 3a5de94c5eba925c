#include "play/GameManager.hpp"

#include <algorithm>
#include <fstream>

#include "app/navigation/Navigator.hpp"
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
#include "rules/TournamentSeed.hpp"
#include "rules/WordsLexicon.hpp"

namespace quillrun {

using namespace std::chrono_literals;

GameLevel* GameManager::Level = nullptr;
Tournament* GameManager::TournamentLevel = nullptr;
GameMode GameManager::CurrentGameMode = GameMode::NORMAL;
int& GameManager::CurrentScore = GameManager::Session().Data().score;
std::vector<std::string>& GameManager::FoundWords = GameManager::Session().Data().foundWords;
std::string GameManager::RecordPath;
engine::Event<GameLevel*> GameManager::OnGameStarted;
engine::Event<> GameManager::OnGameWon;
engine::Event<const rules::GameEvent&> GameManager::OnSessionEvent;

namespace {
const rules::WordsLexicon& LoadedWords() {
    static const rules::WordsLexicon words;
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

rules::MoveLog& GameManager::Moves() {
    static rules::MoveLog log;
    return log;
}

void GameManager::RecordMove(rules::MoveAction::Kind kind, int row) {
    Moves().actions.push_back({kind, row});
}

bool GameManager::WriteMoveLog() {
    if (RecordPath.empty())
        return true;
    auto log = Moves();
    const auto state = Session().State();
    log.claimed = rules::MoveLog::Claim{
        state == rules::SessionState::Won                                              ? "WIN"
        : state == rules::SessionState::GameOver || state == rules::SessionState::Oops ? "GAME_OVER"
                                                                                       : "UNFINISHED",
        CurrentScore};
    std::ofstream out(RecordPath, std::ios::binary | std::ios::trunc);
    out << log.ToJson();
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
    rules::LevelRules r;
    r.rowCount = t.Line_count;
    r.rowLength = t.Letter_count;
    r.deck = {t.Card_count,           t.Special_more_card_count, t.Special_bomb_count, t.Special_double_count,
              t.Special_triple_count, t.Special_mystery_count,   t.Special_trash_count};
    r.mode = GameMode::TOURNAMENT;
    r.target = 0;
    for (auto reward : GameLevel::WordsSizeReward())
        r.slotRewards.push_back(static_cast<int>(reward));
    r.freeTrashes = t.Special_trash_count;
    return r;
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
    Session() = rules::GameSession(std::move(rules), LoadedWords(), seed);
}

void GameManager::Reset() {
    Level = nullptr;
    TournamentLevel = nullptr;
    CurrentGameMode = GameMode::NORMAL;
    Session() = rules::GameSession(rules::LevelRules{}, LoadedWords(), 0);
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
    co_await LetterSpawn::SpawnLetter(LetterSpawn::Suggest(WordList::GetWords()));
    co_await WordList::ServeCards();
}

engine::Task<void> GameManager::AddLetter(engine::Ref<LetterCell> letter, engine::Ref<WordRow> row) {
    if (!letter || !row)
        co_return;
    letter->Lock();
    // The card has left the offer: it is the row's now.
    Session().Data().current.reset();
    if (letter->GetModifier() == CardType::BOMB) {
        co_await row->CleanWord();
        if (!letter || !row)
            co_return;
    }
    const std::string word = row->GetWord() + letter->GetCharacter();
    const auto [isValidWord, hasPossibleWords] = Session().Judge(word);
    row->StopShake();
    if (!hasPossibleWords && !isValidWord) {
        co_await GameOver(row, letter);
        co_return;
    }
    auto placed = rules::MakeEvent(rules::EventKind::CardPlaced, WordList::IndexOf(row.Get()));
    placed.card = letter->GetModifier();
    placed.letter = letter->GetCharacter();
    placed.word = word;
    Announce(placed);
    co_await row->AttachLetter(letter.Get());
    if (!row)
        co_return;
    if (isValidWord && !hasPossibleWords) {
        co_await CashWord(row);
        auto card = co_await LetterSpawn::SpawnLetter(LetterSpawn::Suggest({}));
        if (!card || !row)
            co_return;
        co_await card->GoTo(row);
        co_return;
    }
    if (isValidWord)
        row->StartShake();
    if (CurrentGameMode == GameMode::TOURNAMENT && LetterSpawn::Cards.empty()) {
        co_await WonLevel();
        co_return;
    }
    co_await LetterSpawn::SpawnLetter(LetterSpawn::Suggest(WordList::GetWords()));
}

engine::Task<void> GameManager::GameOver(engine::Ref<WordRow> failedRow, engine::Ref<LetterCell> letter) {
    if (Navigator::HasState({GameState::WIN}))
        co_return;
    Session().Data().state = rules::SessionState::Oops;
    auto misfit = rules::MakeEvent(rules::EventKind::CardMisfit, WordList::IndexOf(failedRow.Get()));
    misfit.card = letter->GetModifier();
    misfit.letter = letter->GetCharacter();
    misfit.word = failedRow->GetWord() + letter->GetCharacter();
    Announce(misfit);
    letter->SetWrong();
    WriteMoveLog();
    co_await failedRow->AttachLetter(letter.Get());
}

bool GameManager::HasWinningScore() {
    if (CurrentGameMode == GameMode::NORMAL)
        return Level && CurrentScore >= Level->LevelDescriptor().TargetScore;
    return LetterSpawn::Cards.empty();
}

engine::Task<void> GameManager::CashWord(engine::Ref<WordRow> row) {
    if (!row)
        co_return;
    const std::string word = row->GetWord();
    auto cashed = rules::MakeEvent(rules::EventKind::WordCashed, WordList::IndexOf(row.Get()));
    cashed.word = word;
    cashed.points = row->GetRewardCount();
    FoundWords.push_back(word);
    auto kinds = row->GetModifiers();
    if (std::find(kinds.begin(), kinds.end(), CardType::MORE_CARDS) != kinds.end()) {
        LetterSpawn::AddCards(static_cast<int>(word.size()), CardType::REGULAR);
        auto added = rules::MakeEvent(rules::EventKind::CardsAdded, cashed.row);
        added.count = static_cast<int>(word.size());
        Announce(added);
    }
    Announce(cashed);
    CurrentScore = engine::SaturatingAdd(CurrentScore, cashed.points);
    co_await row->CashWord();
    if (HasWinningScore())
        co_await WonLevel();
}

engine::Task<void> GameManager::TryCashAllWords() {
    std::vector<engine::Ref<WordRow>> rows;
    for (auto* row : GetValidRows())
        rows.emplace_back(row);
    for (auto& row : rows) {
        if (row && row->HasValidWord())
            co_await CashWord(row);
    }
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

engine::Task<void> GameManager::WonLevel() {
    if (auto* row = WordList::GetRowWithValidWord()) {
        co_await CashWord(engine::Ref<WordRow>(row));
        // A tournament word with a more-cards card refills the deck, so that cash does not
        // come back here; the game still ends, on the score reached.
        if (CurrentGameMode == GameMode::TOURNAMENT && !Navigator::HasState({GameState::WIN}) &&
            !LetterSpawn::Cards.empty()) {
            co_await WonLevel();
        }
        co_return;
    }
    co_await engine::Delay(1000ms);
    Session().Data().state = rules::SessionState::Won;
    auto won = rules::MakeEvent(rules::EventKind::LevelWon);
    won.points = CurrentScore;
    Announce(won);
    WriteMoveLog();
    OnGameWon.Invoke();
}

engine::Task<void> GameManager::TournamentDeckEnded() {
    co_await WonLevel();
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
    for (const auto& event : rescue.events) {
        if (event.kind == rules::EventKind::RescueTaken) {
            for (auto* letter : WordList::GetInvalidLetters()) {
                if (auto* slot = letter->GetSlot())
                    slot->Detach();
                letter->Destroy();
            }
            Announce(event);
            // The deck may have run out on the failed card: it shows again with the card added.
            CardDeck::Show();
        } else if (event.kind == rules::EventKind::CardDealt) {
            LetterSpawn::Present(event);
        } else {
            Announce(event);
        }
    }
}

}  // namespace quillrun
