#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "tools/balance/GameOutcome.hpp"

namespace quillrun::balance {

// One catalogue level of the report.
struct LevelInfo {
    int index = 0;
    // 1-based stage number and its name.
    int stage = 0;
    std::string stageName;
    int target = 0;
    int rowLength = 0;
};

// One strategy's games of one level, summed up.
struct StrategyStats {
    int games = 0;
    double winRate = 0;
    double medianScoreOverTarget = 0;
    double p10ScoreOverTarget = 0;
    double p90ScoreOverTarget = 0;
    double medianCardsLeft = 0;
    // The commonest way of failing ("-" when every game was won); ties go to the first of
    // misfit, deck, stuck.
    std::string commonestFailure = "-";

    static StrategyStats Of(const std::vector<GameOutcome>& games);
};

// The p-th percentile (0-100) by linear interpolation between closest ranks; 0 when empty.
double Percentile(std::vector<double> values, double p);

// The per-level table of every strategy, and what is made of it: the CSV, the stage lines
// and the plot.
class BalanceReport {
public:
    BalanceReport(std::vector<LevelInfo> levels, std::vector<std::string> strategies);

    // The games of levels[level] played by strategies[strategy].
    void SetStats(size_t level, size_t strategy, StrategyStats stats);

    const std::vector<LevelInfo>& Levels() const { return levels_; }
    const std::vector<std::string>& Strategies() const { return strategies_; }
    const StrategyStats& Stats(size_t level, size_t strategy) const;

    // One row per level: index, stage, target, then per strategy its win rate, median,
    // p10 and p90 score over target, median cards left and commonest failure.
    std::string Csv() const;
    // One line per stage: its levels and each strategy's win rate and median score over target.
    std::vector<std::string> StageLines() const;
    // The gnuplot script that draws `csvPath` into `pngPath`.
    std::string PlotScript(const std::string& csvPath, const std::string& pngPath) const;

    // Writes DIR/balance.csv, DIR/balance.gp and, through gnuplot, DIR/balance.png.
    engine::Status Write(const std::string& dir) const;

private:
    std::vector<LevelInfo> levels_;
    std::vector<std::string> strategies_;
    std::vector<std::vector<StrategyStats>> stats_;
};

}  // namespace quillrun::balance
