#include "tools/autoplay/AutoPlayer.hpp"

#include <fmt/format.h>

#include <utility>

#include "app/navigation/AgreeToTermsButton.hpp"
#include "app/navigation/BackKey.hpp"
#include "app/navigation/GameStateNames.hpp"
#include "app/navigation/LetsGoButton.hpp"
#include "app/navigation/Navigator.hpp"
#include "app/navigation/NextLevelButton.hpp"
#include "app/navigation/RemoveStateOnClick.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Button.hpp"
#include "home/PlayButton.hpp"
#include "platform/ads/HouseAdPanel.hpp"
#include "play/GameManager.hpp"
#include "play/KeyboardPlay.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/jokers/CloseMagnifierJokerOnClick.hpp"
#include "player/Player.hpp"
#include "tournament/results/WinOverlay.hpp"
#include "tutorial/TutorialService.hpp"

namespace quillrun::autoplay {
namespace {
// Frames a new card is left alone before it is taken (it is still arriving).
constexpr int kSettleFrames = 6;
// Frames a drag takes from the card to its target.
constexpr int kDragFrames = 12;
// Frames a screen over the board is read before it is closed.
constexpr int kReadFrames = 30;
// Guidance due this soon is waited for, at most this many frames per card.
constexpr engine::Duration kGuidanceWait = std::chrono::milliseconds(2500);
constexpr int kMaxGuidanceFrames = 600;

engine::Vec2 Centre(const engine::GameObject& object) {
    auto rect = object.transform().WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, InputMode input) : input_(input) {
    frame_ = engine.BeforeUpdate.Connect([this] { Frame(); });
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::StartLevel() {
    Navigator::ResetStates({GameState::IN_GAME});
    started_ = true;
}

std::string AutoPlayer::ResultLine() const {
    const char* outcome = outcome_ == Outcome::Win        ? "WIN"
                          : outcome_ == Outcome::GameOver ? "GAME_OVER"
                                                          : "UNFINISHED";
    int target = GameManager::Level ? GameManager::Level->LevelDescriptor().TargetScore : 0;
    if (GameManager::CurrentGameMode == GameMode::TOURNAMENT)
        target = 0;
    return fmt::format("result: {} score={} target={}", outcome, GameManager::CurrentScore, target);
}

BoardView AutoPlayer::ReadBoard() const {
    BoardView board;
    for (auto* row : WordList::Rows()) {
        RowView view;
        view.word = row->GetWord();
        view.letterCount = row->LetterCount;
        view.full = row->IsFull();
        view.value = row->HasValidWord() ? row->GetRewardCount() : 0;
        board.rows.push_back(view);
    }
    if (auto* card = LetterSpawn::CurrentLetter.Get()) {
        board.letter = card->GetCharacter();
        board.kind = card->GetModifier();
    }
    board.score = GameManager::CurrentScore;
    board.target = GameManager::CurrentGameMode == GameMode::NORMAL && GameManager::Level
                       ? GameManager::Level->LevelDescriptor().TargetScore
                       : 0;
    board.deckSize = static_cast<int>(LetterSpawn::Cards.size());
    auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>();
    // A bin the player cannot pay for would only open the store.
    board.hasBin = bin && bin->gameObject().ActiveInHierarchy() &&
                   (bin->FreeJokerCount > 0 || Wallet::CanSpend(TrashJokerButton::kPaidTrashCost));
    return board;
}

void AutoPlayer::Frame() {
    if (started_ && !Finished())
        WatchProgress();
    if (levelsRun_) {
        LevelsFrame();
        return;
    }
    if (!started_ || Finished())
        return;
    outcome_ = PlayFrame();
}

AutoPlayer::Outcome AutoPlayer::PlayFrame() {
    if (Navigator::HasState({GameState::WIN}))
        return Outcome::Win;
    if (Navigator::HasState({GameState::GAME_OVER, GameState::OOPS}))
        return Outcome::GameOver;
    PlayMoves();
    return Outcome::None;
}

void AutoPlayer::RunLevels(int first, int last) {
    levelsRun_ = true;
    started_ = true;
    current_ = first;
    last_ = last;
    phase_ = Phase::Home;
    rewardedConnection_ = WinOverlay::OnWinRewarded().Connect([this](const auto&) { rewarded_ = true; });
}

void AutoPlayer::WatchProgress() {
    // Progress is anything a player would see move: a screen, a card dealt or placed, the
    // score, the next level. A drop that does not take is no progress.
    int letters = 0;
    for (auto* row : WordList::Rows())
        letters += static_cast<int>(row->GetLetters().size());
    const auto& states = Navigator::ActiveSteps();
    Progress now{static_cast<int>(phase_),
                 current_,
                 {states.begin(), states.end()},
                 static_cast<int>(LetterSpawn::Cards.size()),
                 GameManager::CurrentScore,
                 letters,
                 linesMade_,
                 LetterSpawn::CurrentLetter.Get() != nullptr};
    const auto at = engine::Clock::Current().Now();
    if (!seen_ || now != progress_) {
        seen_ = true;
        progress_ = std::move(now);
        progressAt_ = at;
        return;
    }
    if (!stalled_ && at - progressAt_ >= kStallLimit) {
        std::string names;
        for (auto state : progress_.states)
            names += fmt::format("{}{}", names.empty() ? "" : ",", GameStateName(state));
        stalled_ = fmt::format(
            "autoplay: no progress for {:.0f} s of game time at level {} on {} (score {}, {} cards left)",
            engine::Duration(kStallLimit).count() / 1000.0, current_, names, GameManager::CurrentScore,
            progress_.deck);
    }
}

std::vector<std::string> AutoPlayer::TakeLines() {
    return std::exchange(lines_, {});
}

std::string AutoPlayer::LevelLine(Outcome outcome) const {
    int target = GameManager::Level ? GameManager::Level->LevelDescriptor().TargetScore : 0;
    return fmt::format("result: {} level={} score={} target={} coins={}",
                       outcome == Outcome::Win ? "WIN" : "GAME_OVER", current_, GameManager::CurrentScore,
                       target, Player::GetBalance());
}

void AutoPlayer::TapOn(const engine::GameObject& object) {
    engine::Vec2 at = Centre(object);
    hand_.Clear();
    hand_.Tap(at);
}

void AutoPlayer::LevelsFrame() {
    // A tap under way goes on first.
    if (phase_ != Phase::Playing && hand_.PlayNext())
        return;
    // Screens open with an animation, and the home may be unlocking: act once all is still.
    constexpr int kHoldFrames = 45;
    auto& world = engine::World::Current();
    // An advert between screens is closed as a player closes it, once it offers its close button.
    platform::HouseAdPanel* advert = nullptr;
    for (auto* panel : world.FindObjectsOfType<platform::HouseAdPanel>()) {
        // The banner has no close button and never waits for one.
        if (panel->CloseButton)
            advert = panel;
    }
    if (advert) {
        auto* close = advert->CloseButton.Get();
        advertHeld_ = close && close->ActiveInHierarchy() ? advertHeld_ + 1 : 0;
        if (advertHeld_ >= kHoldFrames) {
            advertHeld_ = 0;
            TapOn(*close);
        }
        return;
    }
    // A new player whose culture asks for the terms first accepts them.
    if (Navigator::HasState({GameState::EULA})) {
        homeSeen_ = homeSeen_ || Navigator::HasState({GameState::HOME, GameState::HOMESOLO});
        auto* agree = world.FindObjectOfType<AgreeToTermsButton>();
        held_ = agree ? held_ + 1 : 0;
        if (held_ >= kHoldFrames) {
            held_ = 0;
            TapOn(agree->gameObject());
        }
        return;
    }
    switch (phase_) {
        case Phase::Home: {
            homeSeen_ = homeSeen_ || Navigator::HasState({GameState::HOME, GameState::HOMESOLO});
            if (homeSeen_ && Navigator::HasState({GameState::IN_GAME})) {
                // The carousel sends a new player straight into the first level.
                phase_ = Phase::Playing;
                return;
            }
            if (CloseOverlay())
                return;
            auto* level = LevelCatalogue::GetLevel(current_);
            // A replayed run finds its levels won already: home keeps the last one chosen,
            // and the next one is picked as a player picks it on the carousel.
            if (homeSeen_ && level && level->Unlocked && GameManager::Level != level &&
                Navigator::HasState({GameState::HOME, GameState::HOMESOLO}))
                GameManager::SetSelectedLevel(level);
            auto* button = world.FindObjectOfType<PlayButton>();
            bool ready = Navigator::HasState({GameState::HOME, GameState::HOMESOLO}) && level &&
                         GameManager::Level == level && level->Unlocked && button && button->Button &&
                         button->Button->interactable;
            held_ = ready ? held_ + 1 : 0;
            if (held_ >= kHoldFrames) {
                held_ = 0;
                phase_ = Phase::Preview;
                TapOn(button->gameObject());
            }
            return;
        }
        case Phase::Preview: {
            if (CloseOverlay())
                return;
            auto* button = world.FindObjectOfType<LetsGoButton>();
            held_ = Navigator::HasState({GameState::LEVEL_PREVIEW}) && button ? held_ + 1 : 0;
            if (held_ >= kHoldFrames) {
                held_ = 0;
                phase_ = Phase::Playing;
                hand_.Clear();
                TapOn(button->gameObject());
                // The tap itself is played by the board's step runner.
            }
            return;
        }
        case Phase::Playing: {
            if (!Navigator::HasState({GameState::IN_GAME}) && hand_.Done())
                return;
            Outcome outcome = PlayFrame();
            if (outcome == Outcome::Win) {
                rewarded_ = false;
                phase_ = Phase::Results;
            } else if (outcome == Outcome::GameOver) {
                phase_ = Phase::Lost;
            }
            if (outcome != Outcome::None) {
                hand_.Clear();
                held_ = 0;
            }
            return;
        }
        case Phase::Results: {
            if (CloseOverlay())
                return;
            // The first level's results are explained line by line: a tap for each.
            auto* tutorial = TutorialService::Instance();
            auto* tap = tutorial ? tutorial->WinOverlayTapToContinue.Get() : nullptr;
            if (rewarded_ && tap && tap->ActiveInHierarchy()) {
                if (++held_ >= kHoldFrames) {
                    held_ = 0;
                    TapOn(*tap);
                }
                return;
            }
            auto* button = world.FindObjectOfType<NextLevelButton>();
            held_ = rewarded_ && button ? held_ + 1 : 0;
            if (held_ < kHoldFrames)
                return;
            held_ = 0;
            lines_.push_back(LevelLine(Outcome::Win));
            ++linesMade_;
            if (current_ >= last_) {
                phase_ = Phase::Done;
                outcome_ = Outcome::Win;
                return;
            }
            ++current_;
            phase_ = Phase::Home;
            homeSeen_ = false;
            TapOn(button->gameObject());
            return;
        }
        case Phase::Lost: {
            if (++held_ < kHoldFrames)
                return;
            held_ = 0;
            lines_.push_back(LevelLine(Outcome::GameOver));
            ++linesMade_;
            if (current_ >= last_) {
                phase_ = Phase::Done;
                outcome_ = Outcome::GameOver;
                return;
            }
            ++current_;
            // The next level cannot be earned from here: it is opened for the run.
            if (auto* next = LevelCatalogue::GetLevel(current_)) {
                next->Unlocked = true;
                GameManager::SetSelectedLevel(next);
            }
            phase_ = Phase::Home;
            homeSeen_ = false;
            Navigator::ResetStates({GameState::HOMESOLO});
            return;
        }
        case Phase::Done:
            return;
    }
}

bool AutoPlayer::CloseOverlay() {
    // Popups a player meets over the board, the results or the home: each is read, then closed
    // by its own close button (the hint tutorial may open the hint list, closed the same way).
    constexpr GameState kPopups[] = {GameState::STEP_REWARD,
                                     GameState::MAGNIFIER_JOKER_TUTO,
                                     GameState::TRASH_JOKER_TUTO,
                                     GameState::MAGNIFIER_JOKER,
                                     GameState::WARN_ALERT,
                                     GameState::DAILY_REWARD,
                                     GameState::STORE};
    for (auto state : kPopups) {
        if (!Navigator::HasState({state}))
            continue;
        if (++settled_ < kReadFrames)
            return true;
        settled_ = 0;
        auto& world = engine::World::Current();
        const engine::GameObject* target = nullptr;
        for (auto* close : world.FindObjectsOfType<RemoveStateOnClick>()) {
            if (close->StateToRemove == state && close->gameObject().ActiveInHierarchy())
                target = &close->gameObject();
        }
        if (state == GameState::MAGNIFIER_JOKER) {
            if (auto* close = world.FindObjectOfType<CloseMagnifierJokerOnClick>())
                target = &close->gameObject();
        }
        // Otherwise its back button, as Esc would press it.
        if (!target) {
            if (auto* back = BackKey::Topmost())
                target = &back->gameObject();
        }
        if (target)
            TapOn(*target);
        return true;
    }
    return false;
}

void AutoPlayer::PlayMoves() {
    if (hand_.PlayNext())
        return;
    if (CloseOverlay())
        return;
    if (!LetterSpawn::CanUseLetter()) {
        settled_ = 0;
        return;
    }
    // Guidance about to show (a hand demonstration, the hint tutorial) is given its moment,
    // as a new player would; never for long.
    const auto pending = TutorialService::PendingGuidance();
    if (pending && *pending <= kGuidanceWait && guidanceHeld_ < kMaxGuidanceFrames) {
        ++guidanceHeld_;
        settled_ = 0;
        return;
    }
    if (++settled_ < kSettleFrames)
        return;
    settled_ = 0;
    guidanceHeld_ = 0;
    Plan();
}

void AutoPlayer::Plan() {
    auto* card = LetterSpawn::CurrentLetter.Get();
    if (!card)
        return;
    BoardView board = ReadBoard();
    // A drop that did not take (the card is back, the deck unchanged) is not tried again
    // on the same row: that row counts as full for this card.
    if (board.deckSize != lastDeck_) {
        repeats_ = 0;
        blocked_.clear();
    } else if (lastRow_ >= 0 && ++repeats_ >= 2) {
        blocked_.push_back(lastRow_);
    }
    for (int row : blocked_) {
        if (static_cast<size_t>(row) < board.rows.size())
            board.rows[static_cast<size_t>(row)].full = true;
    }
    Move move = AutoplayStrategy::Decide(board);
    lastDeck_ = board.deckSize;
    lastRow_ = move.kind == Move::Kind::Drop ? move.row : -1;
    engine::Log::Debugf("AutoPlayer: frame {}: {} '{}' {} row {} (score {}, {} cards left)",
                        engine::Clock::Current().FrameCount(),
                        move.kind == Move::Kind::Drop  ? "drop"
                        : move.kind == Move::Kind::Tap ? "tap"
                                                       : "bin",
                        board.letter, static_cast<int>(board.kind), move.row, board.score, board.deckSize);
    auto rows = WordList::Rows();
    hand_.Clear();
    ++moves_;
    const engine::Vec2 from = card->transform().WorldPosition();
    engine::Vec2 to = from;
    if (input_ == InputMode::Keyboard) {
        PlanKeys(move);
        return;
    }
    if (move.kind == Move::Kind::Tap) {
        auto* row = rows[static_cast<size_t>(move.row)];
        auto letters = row->GetLetters();
        if (letters.empty())
            return;
        hand_.Tap(letters.front()->transform().WorldPosition());
        return;
    }
    if (move.kind == Move::Kind::Bin) {
        auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>();
        to = Centre(bin->gameObject());
    } else {
        auto* row = rows[static_cast<size_t>(move.row)];
        auto* slot = row->NextSlot();
        to = slot ? slot->transform().WorldPosition() : Centre(row->gameObject());
    }
    if (input_ == InputMode::Tap) {
        // The bin takes a tap on its own; a row needs the card chosen first.
        if (move.kind != Move::Kind::Bin) {
            hand_.Tap(from);
            hand_.Wait();
            hand_.Wait();
        }
        hand_.Tap(to);
        return;
    }
    hand_.Drag(from, to, kDragFrames, 2);
}

void AutoPlayer::PlanKeys(const Move& move) {
    using Key = engine::Input::Key;
    auto key = [this](Key k) { hand_.Key(k); };
    if (move.kind == Move::Kind::Bin) {
        key(Key::B);
        return;
    }
    if (move.kind == Move::Kind::Drop) {
        key(static_cast<Key>(static_cast<int>(Key::Digit1) + move.row));
        return;
    }
    // Cashing: move the focus to the row, then Space.
    auto* keyboard = engine::World::Current().FindObjectOfType<KeyboardPlay>();
    const int count = static_cast<int>(WordList::Rows().size());
    int focus = keyboard ? keyboard->FocusedRow() : -1;
    if (focus < 0) {
        key(Key::Down);
        focus = 0;
    }
    for (; focus != move.row; focus = (focus + 1) % count)
        key(Key::Down);
    key(Key::Space);
}

}  // namespace quillrun::autoplay
