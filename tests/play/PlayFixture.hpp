#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameLevel.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/ModifierCell.hpp"
#include "play/PlayComponents.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "player/Player.hpp"
#include "tests/support/LeakCheckedTest.hpp"
#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/DictionaryCompiler.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;

// A small English list for the board tests; every word is upper-cased by the compiler.
inline const std::vector<std::string> kBoardWords = {
    "cat",   "cats",  "cab",    "cabs", "dog",  "dogs", "doge", "bat",    "bats",
    "home",  "homes", "hop",    "hope", "hops", "tab",  "tabs", "castle", "cast",
    "casts", "caste", "castes", "ace",  "aces", "act",  "acts"};

// The in-game board on the headless host: the real templates, a hand-made dictionary, a
// level of our own, and dealt letters taken from a script so each test knows its board.
class PlayFixture : public ::testsupport::LeakCheckedTest {
protected:
    void SetUp() override {
        ResetPlayState();
        // A test that leaves a listener on the game's class-wide events fails (LeakCheckedTest).
        leaks_.Watch("GameManager::OnGameStarted", [] { return GameManager::OnGameStarted.ListenerCount(); });
        leaks_.Watch("GameManager::OnGameWon", [] { return GameManager::OnGameWon.ListenerCount(); });
        leaks_.Watch("LetterSpawn::LetterReadyForPickEvent",
                     [] { return LetterSpawn::LetterReadyForPickEvent.ListenerCount(); });
        leaks_.Watch("WordRow::LetterAttachedEvent",
                     [] { return WordRow::LetterAttachedEvent.ListenerCount(); });
        leaks_.Watch("WordRow::CashedOutWordEvent",
                     [] { return WordRow::CashedOutWordEvent.ListenerCount(); });
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        IEnumerableExtension::Seed(7);
        UseWords(kBoardWords);
        dealt_ = LetterSpawn::LetterReadyForPickEvent.Connect([this](LetterCell* card) {
            ++deals_;
            dealtKinds_.push_back(card->GetModifier());
            if (script_.empty())
                return;
            SetOffer(*card, script_.front());
            script_.pop_front();
        });
    }

    void TearDown() override {
        dealt_.Disconnect();
        Navigator::Reset();
        Player::ResetStatics();
        Words::Reset();
        engine::PrefsStore::Close();
        engine::Resources::Reset();
    }

    void UseWords(const std::vector<std::string>& words) {
        std::string text;
        for (const auto& w : words)
            text += w + "\n";
        for (const char* name : {"lang", "usual_lang"}) {
            const std::string list = dir_.File(std::string(name) + ".txt");
            testsupport::WriteFile(list, text);
            const std::string output = dir_.File(std::string("Dictionnary/en-GB/") + name);
            std::filesystem::create_directories(std::filesystem::path(output).parent_path());
            std::ostringstream out, err;
            ASSERT_EQ(tools::DictionaryCompiler::Run({"--output", output, "--list", list}, out, err), 0)
                << err.str();
        }
        engine::Resources::SetRoots(
            {dir_.Path().string(), QUILLRUN_SOURCE_RESOURCES, QUILLRUN_GENERATED_RESOURCES});
        ASSERT_TRUE(Words::Init("en-GB"));
    }

    // A solo level of its own, selected.
    GameLevel& MakeLevel(int letters, int lines, int cards, int target, LevelModifiers modifiers = {},
                         int index = 0, int coins = 15) {
        auto& stage = stages_.emplace_back(std::make_unique<StageLevels>());
        LevelDescriptor d;
        d.Id = "TEST_" + std::to_string(stages_.size());
        d.Index = index;
        d.LetterCount = letters;
        d.LineCount = lines;
        d.CardCount = cards;
        d.TargetScore = target;
        d.CoinReward = coins;
        d.Modifiers = modifiers;
        stage->Levels.push_back(d);
        levels_.push_back(std::make_unique<GameLevel>(stage->Levels.back(), *stage));
        GameManager::SetSelectedLevel(levels_.back().get());
        GameManager::CurrentGameMode = GameMode::NORMAL;
        return *levels_.back();
    }

    // The bin as a game with this many free trashes shows it (a game without any has none).
    TrashJokerButton* ShowBin(int freeTrashes) {
        if (GameManager::CurrentGameMode == GameMode::TOURNAMENT) {
            GameManager::TournamentLevel->Special_trash_count = freeTrashes;
        } else {
            stages_.back()->Levels.back().Modifiers.Trash = freeTrashes;
        }
        auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>(true);
        bin->gameObject().SetActive(false);
        bin->gameObject().SetActive(true);
        return bin;
    }

    // The score counter's stand-in, the default extra child of the board's canvas.
    static constexpr const char* kScorePlaceholder =
        R"({"name": "ScoreFlipper", "tag": "ScoreFlipper", "transform": {"position": [540, 1800]}})";

    // The board without the rest of the game: canvas, board, deck, bin, and `extraChildren`
    // of the canvas as scene text ("{...}, {...}").
    void LoadBoard(const std::string& extraChildren = kScorePlaceholder) {
        std::string text = R"({"objects": [
          {"name": "Services", "components": [{"type": "GameManager"}, {"type": "GameUIScale"}]},
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
           "components": [{"type": "Canvas"}],
           "children": [
             {"name": "Board", "transform": {"size": [1040, 900], "position": [540, 1100]},
              "components": [{"type": "WordList", "RowTemplate": "WordRow"},
                             {"type": "VerticalLayoutGroup", "Spacing": 30, "ChildAlignment": 4}]},
             {"name": "DeckPile", "tag": "Deck", "transform": {"position": [400, 260]}, "children": [
               {"name": "Spawn", "components": [{"type": "LetterSpawn", "Letter": "LetterCard",
                                                  "Modifier": "ModifierCard"}]},
               {"name": "Counter", "components": [{"type": "CardDeck"}]}]},
             {"name": "Bin", "transform": {"position": [900, 260], "size": [150, 150]},
              "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TrashJokerButton"},
                             {"type": "TriggerArea"}]})";
        if (!extraChildren.empty())
            text += ", " + extraChildren;
        text += "]}]}";
        auto task = engine::SceneManager::Current().LoadSceneFromText("Board", text);
        ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.Result()) << ::testing::PrintToString(engine::Log::Lines(engine::Log::Level::Error));
    }

    // Starts the selected level and runs until the opening serve has dealt its last card.
    void StartGame(const std::string& letters) {
        Script(letters);
        (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
        ASSERT_TRUE(WaitForOffer());
    }

    void Script(const std::string& letters) { script_.insert(script_.end(), letters.begin(), letters.end()); }

    // Runs until a usable card is on offer and every flow has settled.
    bool WaitForOffer(std::uint64_t maxFrames = 2000) {
        bool ok = host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, maxFrames);
        host_.RunFor(600ms);
        return ok && LetterSpawn::CanUseLetter();
    }

    // Drags the card on offer with the pointer from where it lies to a canvas point and
    // lets go there.
    void DragTo(engine::Vec2 to) {
        auto* card = LetterSpawn::CurrentLetter.Get();
        ASSERT_NE(card, nullptr) << "no card on offer";
        auto& screen = host_.GetScreen();
        engine::Vec2 from = card->transform().WorldPosition();
        screen.PointerDown(from);
        host_.Step();
        for (int i = 1; i <= 8; ++i) {
            screen.PointerMove(from + (to - from) * (static_cast<float>(i) / 8));
            host_.Step();
        }
        host_.Step();
        screen.PointerUp(to);
        host_.Step();
    }
    // Plays the card on offer on a row: dragged onto the row's next slot and let go.
    void Drop(int row) {
        auto* target = Row(row);
        ASSERT_NE(target, nullptr);
        auto* slot = target->NextSlot();
        DragTo(slot ? slot->transform().WorldPosition() : target->transform().WorldPosition());
    }
    // A tap (press and release without moving) at a canvas point.
    void Tap(engine::Vec2 at) {
        host_.GetScreen().PointerDown(at);
        host_.Step();
        host_.GetScreen().PointerUp(at);
        host_.Step();
    }

    // Drops the card on offer on a row, then lets the flow run until the next offer.
    void Play(int row, char letter) {
        if (auto* card = LetterSpawn::CurrentLetter.Get())
            SetOffer(*card, letter);
        Drop(row);
        WaitForOffer();
    }

    // The card on offer shows this letter, and the session offers it too.
    static void SetOffer(LetterCell& card, char letter) {
        card.Character = letter;
        if (auto& offered = GameManager::Session().Data().current)
            offered->letter = letter;
    }

    // The deck holds these cards, in the session and on the board's counter.
    static void SetDeck(std::vector<CardType> kinds) {
        LetterSpawn::Cards = kinds;
        GameManager::Shown().deck = std::move(kinds);
    }

    static WordRow* Row(int index) {
        auto rows = WordList::Rows();
        return index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)] : nullptr;
    }
    static std::vector<std::string> Board() { return WordList::GetWords(); }

    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
    std::deque<char> script_;
    int deals_ = 0;
    std::vector<CardType> dealtKinds_;
    engine::ScopedConnection dealt_;
    std::vector<std::unique_ptr<StageLevels>> stages_;
    std::vector<std::unique_ptr<GameLevel>> levels_;
};

}  // namespace quillrun::testing
