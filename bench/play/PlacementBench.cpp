// The cost of one placement: a card played on a row, through the placement rule, its
// flight into the slot, and the deal of the next card, on a 5-row, 10-letter board with
// the largest dictionary (pt-BR). Every frame the flight takes is part of the cost, each
// with its draw list, as a window would build it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameLevel.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/PlayComponents.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"

namespace {

using namespace std::chrono_literals;

using namespace quillrun;

constexpr const char* kBoard = R"({"objects": [
  {"name": "Services", "components": [{"type": "GameManager"}, {"type": "GameUIScale"}]},
  {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920], "position": [540, 960]}, "children": [
    {"name": "ScoreFlipper", "tag": "ScoreFlipper", "transform": {"position": [0, 800]}},
    {"name": "Board", "components": [{"type": "WordList", "RowTemplate": "WordRow"}]},
    {"name": "Deck", "tag": "Deck", "transform": {"position": [0, -700]}, "children": [
      {"name": "Spawn", "components": [{"type": "LetterSpawn", "Letter": "LetterCard", "Modifier": "ModifierCard"}]}]}
  ]}]})";

class Board {
public:
    Board() {
        host_.MeasureFrames();
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Board", kBoard);
        host_.RunUntil([&] { return loaded.IsCompleted(); }, 100);
        descriptor_.Id = "BENCH";
        descriptor_.LetterCount = 10;
        descriptor_.LineCount = 5;
        descriptor_.CardCount = 100000;
        descriptor_.TargetScore = 1 << 30;
        stage_.Levels.push_back(descriptor_);
        level_ = std::make_unique<GameLevel>(stage_.Levels.back(), stage_);
        GameManager::SetSelectedLevel(level_.get());
    }
    ~Board() {
        ResetPlayState();
        Navigator::Reset();
    }

    void NewGame() {
        (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
        WaitForOffer();
    }
    bool WaitForOffer() {
        return host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 5000);
    }
    // The first row the card on offer fits, or null.
    static WordRow* FittingRow() {
        char c = LetterSpawn::CurrentLetter->GetCharacter();
        for (auto* row : WordList::Rows()) {
            if (row->IsFull())
                continue;
            std::string w = row->GetWord() + c;
            if (Words::HasPossibleWords(w) || Words::IsValidWord(w))
                return row;
        }
        return nullptr;
    }
    engine::HeadlessHost& Host() { return host_; }

private:
    engine::HeadlessHost host_;
    LevelDescriptor descriptor_;
    StageLevels stage_;
    std::unique_ptr<GameLevel> level_;
};

// The largest dictionary, a fixed seed and logs kept quiet; false when the graph is missing.
bool PrepareDictionary(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!Words::Init("pt-BR")) {
        state.SkipWithError("the pt-BR dictionary is not built");
        return false;
    }
    IEnumerableExtension::Seed(11);
    return true;
}

void BM_Placement(benchmark::State& state) {
    if (!PrepareDictionary(state))
        return;
    Board board;
    board.NewGame();
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WordRow* row = LetterSpawn::CanUseLetter() ? Board::FittingRow() : nullptr;
        if (!row || Navigator::HasState({GameState::OOPS, GameState::WIN, GameState::GAME_OVER})) {
            Navigator::Reset();
            board.NewGame();
            row = Board::FittingRow();
        }
        engine::Ref<LetterCell> card = LetterSpawn::CurrentLetter;
        engine::Ref<WordRow> target(row);
        LetterSpawn::UnsetCurrentLetter();
        const auto before = engine::Clock::Current().FrameCount();
        state.ResumeTiming();

        (void)GameManager::RunFlow([card, target]() -> engine::Task<void> { co_await card->GoTo(target); });
        board.WaitForOffer();

        state.PauseTiming();
        frames += static_cast<std::int64_t>(engine::Clock::Current().FrameCount() - before);
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    const auto& stats = board.Host().Stats();
    state.counters["frame_p50_ms"] = stats.Percentile(0.5).count();
    state.counters["frame_p99_ms"] = stats.Percentile(0.99).count();
    state.counters["frame_max_ms"] = stats.Max().count();
}
BENCHMARK(BM_Placement)->Unit(benchmark::kMillisecond);

// One frame of the same board at rest (a card on offer, nothing moving), draw list
// included: what each of the frames of a placement costs before the game does anything.
void BM_BoardFrame(benchmark::State& state) {
    if (!PrepareDictionary(state))
        return;
    Board board;
    board.NewGame();
    board.Host().RunFor(1000ms);
    for (auto _ : state)
        board.Host().Step();
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
