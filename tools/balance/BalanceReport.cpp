/*
 * Condenses game outcomes into figures per level and strategy, then presents them as CSV, as text
 * lines per stage and as a gnuplot chart. StrategyStats::Of makes one cell of the table, SetStats
 * stores it, and the output methods read the table without changing it. Write saves the CSV before
 * running gnuplot, because the plot script reads its numbers back from that file by column
 * position. Changing the CSV columns therefore means changing PlotScript too.
 */
#include "tools/balance/BalanceReport.hpp"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;

namespace quillrun::balance {

namespace {

// The order settles ties for the commonest failure: an earlier kind wins over a later one with the
// same count.
constexpr std::array<const char*, 3> kFailures{"misfit", "deck", "stuck"};

// A gnuplot single-quoted string: only the quote itself needs doubling.
std::string GnuplotString(const std::string& text) {
    // For example, it's becomes 'it''s'.
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

engine::Status WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // at the very end.
    out.close();
    if (!out)
        return engine::Status::Fail("cannot write " + path.string());
    return {};
}

}  // namespace

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const auto low = static_cast<size_t>(std::floor(rank));
    // At p = 100, or with a single value, low is already the last index, and the min keeps high
    // inside the vector.
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

StrategyStats StrategyStats::Of(const std::vector<GameOutcome>& games) {
    StrategyStats stats;
    stats.games = static_cast<int>(games.size());
    // Without games the rates keep their defaults, and the division by the number of games below
    // is never reached.
    if (games.empty())
        return stats;
    std::vector<double> ratios, left;
    std::map<std::string, int> failures;
    int wins = 0;
    for (const auto& game : games) {
        ratios.push_back(game.ScoreOverTarget());
        left.push_back(game.cardsLeft);
        if (game.won)
            ++wins;
        else
            ++failures[game.failure];
    }
    stats.winRate = static_cast<double>(wins) / static_cast<double>(games.size());
    stats.medianScoreOverTarget = Percentile(ratios, 50);
    stats.p10ScoreOverTarget = Percentile(ratios, 10);
    stats.p90ScoreOverTarget = Percentile(ratios, 90);
    stats.medianCardsLeft = Percentile(left, 50);
    int most = 0;
    // The known kinds are compared first, in their listed order, and a later one must be strictly
    // greater: misfit 4 and deck 4 gives misfit. The second loop lets another kind take over only
    // with a strictly higher count. When no game was lost, the field keeps its default.
    for (const char* kind : kFailures) {
        if (auto it = failures.find(kind); it != failures.end() && it->second > most) {
            most = it->second;
            stats.commonestFailure = kind;
        }
    }
    for (const auto& [kind, count] : failures) {
        if (count > most) {
            most = count;
            stats.commonestFailure = kind;
        }
    }
    return stats;
}

// The table is sized from the members because the parameters have been moved from by then, so
// levels_ and strategies_ must be declared before stats_. Cells that are never set hold default
// statistics.
BalanceReport::BalanceReport(std::vector<LevelInfo> levels, std::vector<std::string> strategies)
    : levels_(std::move(levels)),
      strategies_(std::move(strategies)),
      stats_(levels_.size(), std::vector<StrategyStats>(strategies_.size())) {}

void BalanceReport::SetStats(size_t level, size_t strategy, StrategyStats stats) {
    // Both indices are positions in the constructor's vectors, not catalogue indices. at() throws
    // std::out_of_range for a bad one.
    stats_.at(level).at(strategy) = std::move(stats);
}

const StrategyStats& BalanceReport::Stats(size_t level, size_t strategy) const {
    return stats_.at(level).at(strategy);
}

// Three fixed columns come first, then six for each strategy in the order of strategies_. The
// header and the rows must keep the same order.
std::string BalanceReport::Csv() const {
    std::string csv = "index,stage,target";
    for (const auto& s : strategies_) {
        csv += fmt::format(
            ",{0}_win_rate,{0}_median_score_over_target,{0}_p10_score_over_target,{0}_p90_score_over_target,"
            "{0}_median_cards_left,{0}_commonest_failure",
            s);
    }
    csv += '\n';
    for (size_t i = 0; i < levels_.size(); ++i) {
        const auto& level = levels_[i];
        csv += fmt::format("{},{},{}", level.index, level.stage, level.target);
        for (size_t s = 0; s < strategies_.size(); ++s) {
            const auto& st = stats_[i][s];
            csv += fmt::format(",{:.3f},{:.3f},{:.3f},{:.3f},{:.1f},{}", st.winRate, st.medianScoreOverTarget,
                               st.p10ScoreOverTarget, st.p90ScoreOverTarget, st.medianCardsLeft,
                               st.commonestFailure);
        }
        csv += '\n';
    }
    return csv;
}

std::vector<std::string> BalanceReport::StageLines() const {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < levels_.size()) {
        size_t end = begin;
        // A stage is a run of neighbouring levels with the same number, so levels_ has to be
        // grouped by stage. One that reappeared later would get a second line.
        while (end < levels_.size() && levels_[end].stage == levels_[begin].stage)
            ++end;
        std::string line =
            fmt::format("stage {} {}, levels {}-{}:", levels_[begin].stage, levels_[begin].stageName,
                        levels_[begin].index, levels_[end - 1].index);
        for (size_t s = 0; s < strategies_.size(); ++s) {
            double wins = 0, games = 0;
            std::vector<double> medians;
            for (size_t i = begin; i < end; ++i) {
                // Multiplying by the games turns the rate back into wins, so levels weigh by their
                // number of games: 50% of 10 and 90% of 30 make 32 of 40, or 80%, not the plain
                // mean of 70%. The score figure is instead the median of the levels' medians.
                wins += stats_[i][s].winRate * stats_[i][s].games;
                games += stats_[i][s].games;
                medians.push_back(stats_[i][s].medianScoreOverTarget);
            }
            line += fmt::format("{} {} {:.0f}% won, score/target {:.2f}", s == 0 ? "" : ";", strategies_[s],
                                games > 0 ? 100.0 * wins / games : 0.0, Percentile(medians, 50));
        }
        lines.push_back(line);
        begin = end;
    }
    return lines;
}

std::string BalanceReport::PlotScript(const std::string& csvPath, const std::string& pngPath) const {
    std::string gp;
    gp += "set terminal pngcairo size 1600,1000 font 'Sans,11'\n";
    gp += "set output " + GnuplotString(pngPath) + "\n";
    gp += "set datafile separator ','\n";
    gp += "set key bottom left opaque box\n";
    gp += "set grid ytics\n";
    const int first = levels_.empty() ? 0 : levels_.front().index;
    const int last = levels_.empty() ? 0 : levels_.back().index;
    // Half a level of margin on either side keeps the end points off the frame, and gives a single
    // level a range of width 1 instead of 0.
    gp += fmt::format("set xrange [{}:{}]\n", first - 0.5, last + 0.5);
    // Stage boundaries and names, on both panels.
    std::string marks;
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (i == 0 || levels_[i].stage != levels_[i - 1].stage) {
            // The line falls between two levels: a stage that starts at index 10 is marked at 9.5.
            const double x = levels_[i].index - 0.5;
            marks +=
                fmt::format("set arrow from {0},graph 0 to {0},graph 1 nohead dt 2 lc rgb '#888888'\n", x);
        }
    }
    gp +=
        "set multiplot layout 2,1 title 'Win rate and score over target along the catalogue' font "
        "'Sans,13'\n";
    gp += "set tmargin 3\n";
    gp += marks;
    size_t begin = 0;
    int label = 1;
    while (begin < levels_.size()) {
        size_t end = begin;
        while (end < levels_.size() && levels_[end].stage == levels_[begin].stage)
            ++end;
        // Levels 10 to 19 put the name at 14.5. Height 1.05 is just above the panel, in the room
        // made by the top margin.
        const double middle = (levels_[begin].index + levels_[end - 1].index) / 2.0;
        gp += fmt::format("set label {} {} at {},graph 1.05 center font 'Sans,9'\n", label++,
                          GnuplotString(levels_[begin].stageName), middle);
        begin = end;
    }
    const std::array<const char*, 2> colours{"#d95f02", "#1b9e77"};
    gp += "set ylabel 'win rate (%)'\nset yrange [0:105]\nunset xlabel\n";
    gp += "plot ";
    for (size_t s = 0; s < strategies_.size(); ++s) {
        // gnuplot counts columns from 1, and the first three are index, stage and target. The
        // first strategy thus has its win rate in column 4, median in 5, p10 in 6 and p90 in 7;
        // the second starts at 10.
        const size_t column = 4 + s * 6;
        gp += fmt::format("{}{} using 1:(100*${}) with linespoints pt 7 ps 0.6 lw 2 lc rgb '{}' title '{}'",
                          s == 0 ? "" : ", ", GnuplotString(csvPath), column, colours[s % 2], strategies_[s]);
    }
    gp += "\n";
    // Stage names are dropped before the lower panel, while the boundary arrows set earlier stay
    // in force for it.
    gp += "unset label\nset ylabel 'score / target'\nset xlabel 'level index'\nset yrange [0:*]\n";
    // The horizontal line at 1 marks a score equal to the target.
    gp += "set arrow from graph 0,first 1 to graph 1,first 1 nohead lc rgb '#444444'\n";
    gp += "plot ";
    for (size_t s = 0; s < strategies_.size(); ++s) {
        const size_t column = 4 + s * 6;
        // The p10-p90 band is listed before its median, so the line is drawn on top of the fill.
        gp += fmt::format(
            "{}{} using 1:{}:{} with filledcurves fs transparent solid 0.18 noborder lc rgb '{}' "
            "title '{} p10-p90', ",
            s == 0 ? "" : ", ", GnuplotString(csvPath), column + 2, column + 3, colours[s % 2],
            strategies_[s]);
        gp += fmt::format("{} using 1:{} with lines lw 2 lc rgb '{}' title '{} median'",
                          GnuplotString(csvPath), column + 1, colours[s % 2], strategies_[s]);
    }
    gp += "\nunset multiplot\n";
    return gp;
}

engine::Status BalanceReport::Write(const std::string& dir) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return engine::Status::Fail("cannot create " + dir + ": " + ec.message());
    // Absolute paths go into the script, so it can be run again by hand from another directory.
    const auto base = std::filesystem::absolute(dir, ec);
    const auto csv = base / "balance.csv";
    const auto script = base / "balance.gp";
    const auto png = base / "balance.png";
    if (auto status = WriteText(csv, Csv()); !status)
        return status;
    if (auto status = WriteText(script, PlotScript(csv.string(), png.string())); !status)
        return status;
    // gnuplot gets the script as an argument, never through a shell.
    std::string program = "gnuplot";
    std::string scriptArg = script.string();
    // The array points into the two strings, which must stay alive and unchanged through the
    // spawn, and it has to end with a null pointer.
    std::array<char*, 3> argv{program.data(), scriptArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv.data(), environ) != 0)
        return engine::Status::Fail("cannot run gnuplot (run scripts/setup.sh)");
    int status = 0;
    // Waiting here means the PNG is finished when success is returned. Death by a signal counts as
    // failure as well as a non-zero exit code; the CSV and the script stay on disk either way.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return engine::Status::Fail("gnuplot failed on " + script.string());
    return {};
}

}  // namespace quillrun::balance
