/*
 * Runs the balance simulation from the command line. Options select the catalogue levels,
 * strategies and seeds; the runner plays them, and the outcomes go into a per-game table and a
 * summarised report, both written to the output directory. The level, info, strategy and outcome
 * lists are matched by position, so their order must stay the same throughout. The exit code is 2
 * for bad arguments or a level range the catalogue can't fill, 1 for a failed load or write, and 0
 * otherwise.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "tools/balance/BalanceOptions.hpp"
#include "tools/balance/BalanceReport.hpp"
#include "tools/balance/BalanceRunner.hpp"
#include "tools/balance/SessionAdapter.hpp"

using namespace quillrun;
using namespace quillrun::balance;

namespace {

// Stands in for the target when games run without one; it still fits a 32-bit int.
constexpr int kUnreachable = 1'000'000'000;

void DrawProgress(size_t done, size_t total) {
    constexpr int kWidth = 40;
    // An empty run draws a full bar instead of dividing by zero. With 50 of 200 games done, 40 *
    // 50 / 200 fills 10 cells.
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu games", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total);
    // The carriage return redraws the same line, so the newline waits until the count is complete.
    if (done == total)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Of the logs only errors reach stderr, one line each.
    engine::Log::SetEcho(false);
    engine::Log::AddObserver([](engine::Log::Level level, std::string_view line) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        if (level == engine::Log::Level::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    auto parsed = BalanceOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "quillrun-balance: %s\n%s", parsed.Error().c_str(),
                     BalanceOptions::Usage().c_str());
        return 2;
    }
    const BalanceOptions& options = parsed.Value();
    if (options.help) {
        std::fputs(BalanceOptions::Usage().c_str(), stdout);
        return 0;
    }

    auto catalogue = LevelCatalogue::LoadShipped();
    if (!catalogue) {
        std::fprintf(stderr, "quillrun-balance: %s\n", catalogue.Error().c_str());
        return 1;
    }
    std::vector<LevelDescriptor> levels;
    std::vector<LevelInfo> infos;
    // Counts stages even when none of their levels are selected, so the numbers match the whole
    // catalogue.
    int stageNumber = 0;
    for (const auto& stage : catalogue.Value()) {
        ++stageNumber;
        for (const auto& level : stage.Levels) {
            if (level.Index < options.firstLevel || level.Index > options.lastLevel)
                continue;
            levels.push_back(level);
            infos.push_back({level.Index, stageNumber, stage.Name.en, level.TargetScore, level.LetterCount});
        }
    }
    // Comparing only the last entry relies on the catalogue listing levels in ascending index
    // order. A range that ends past the last level is refused, not cut short.
    if (levels.empty() || infos.back().index < options.lastLevel) {
        std::fprintf(stderr, "quillrun-balance: --levels %d-%d: the catalogue has levels 0-%d\n",
                     options.firstLevel, options.lastLevel,
                     catalogue.Value().empty() ? -1
                     : infos.empty()           ? -1
                                               : infos.back().index);
        return 2;
    }
    // Must come before the run, whose preparer loads words by row length from this dictionary.
    if (!session::LoadCulture(options.culture)) {
        std::fprintf(stderr, "quillrun-balance: no dictionary for culture %s\n", options.culture.c_str());
        return 1;
    }

    std::printf("culture %s, dictionary %s\n", Words::LoadedCulture().c_str(), Words::Version().c_str());

    // Owns the strategies for as long as the runner uses the plain pointers; growing this vector
    // moves the owners but not the objects.
    std::vector<std::unique_ptr<Strategy>> owned;
    std::vector<const Strategy*> strategies;
    for (const auto& name : options.strategies) {
        owned.push_back(Strategy::Make(name));
        strategies.push_back(owned.back().get());
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    const int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // Without a target a game runs to the end of its deck.
    std::vector<LevelDescriptor> played = levels;
    if (options.noTarget) {
        for (auto& level : played)
            level.TargetScore = kUnreachable;
    }
    BalanceRunner runner(session::Play, session::PrepareWords);
    const auto started = std::chrono::steady_clock::now();
    BalanceRunner::ProgressFn progress;
    // The bar is drawn only on a terminal, which keeps redraws out of a redirected stderr. With no
    // progress function the calling thread plays games too.
    if (isatty(STDERR_FILENO))
        progress = DrawProgress;
    auto outcomes = runner.Run(played, strategies, options.seeds, jobs, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    BalanceReport report(infos, options.strategies);
    size_t games = 0;
    std::string table = "index,strategy,seed,score,target,won,cards_left,failure,moves\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        for (size_t s = 0; s < strategies.size(); ++s) {
            for (size_t k = 0; k < outcomes[l][s].size(); ++k) {
                auto& game = outcomes[l][s][k];
                // The game was played against the unreachable target, so the win is judged here
                // against the real one. With a target of 500, a final score of 620 becomes a win
                // and loses its failure reason, while 480 keeps it. This must happen before the
                // row is written and the stats are summed.
                if (options.noTarget) {
                    game.target = levels[l].TargetScore;
                    game.won = game.score >= game.target;
                    if (game.won)
                        game.failure.clear();
                }
                // The seed is recomputed from the same level index and game number the runner
                // used, so a row names the seed its game was played with.
                table += fmt::format("{},{},{},{},{},{},{},{},{}\n", levels[l].Index, options.strategies[s],
                                     BalanceRunner::SeedOf(levels[l], static_cast<int>(k)), game.score,
                                     game.target, game.won ? 1 : 0, game.cardsLeft,
                                     game.failure.empty() ? "-" : game.failure, game.moves);
            }
            report.SetStats(l, s, StrategyStats::Of(outcomes[l][s]));
            games += outcomes[l][s].size();
        }
    }
    for (const auto& line : report.StageLines())
        std::printf("%s\n", line.c_str());
    // The time covers only the runner's work, not loading or report writing.
    std::printf("%zu games in %.1f s on %d threads: %.0f games/s\n", games, seconds, jobs,
                seconds > 0 ? static_cast<double>(games) / seconds : 0.0);
    if (auto status = report.Write(options.out); !status) {
        std::fprintf(stderr, "quillrun-balance: %s\n", status.Error().c_str());
        return 1;
    }
    {
        std::ofstream out(std::filesystem::path(options.out) / "games.csv", std::ios::trunc);
        out << table;
        if (!out) {
            std::fprintf(stderr, "quillrun-balance: cannot write %s/games.csv\n", options.out.c_str());
            return 1;
        }
    }
    std::printf("wrote %s/balance.csv, %s/balance.png and %s/games.csv\n", options.out.c_str(),
                options.out.c_str(), options.out.c_str());
    return 0;
}
