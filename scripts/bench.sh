#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program and prints one table: figure,
# ours, baseline, ratio (baseline / ours, or ours / goal where there is no baseline), goal.
# The programs' own outputs stay in the folder printed at the end.
#   scripts/bench.sh            everything
#   JOBS=2 scripts/bench.sh     fewer build jobs (3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-3}" >/dev/null

bin=build/release/bin
out=$(mktemp -d -t quillrun-bench-XXXXXX)
run() {
    local program=$1
    shift
    echo "bench: $program" >&2
    if ! "$bin/$program" --benchmark_out="$out/$program.json" --benchmark_out_format=json "$@" \
        >"$out/$program.txt" 2>&1; then
        echo "bench: $program failed (see $out/$program.txt)" >&2
    fi
}
# Growth is read from the best of three runs: other work on the machine only adds time.
run quillrun_bench_engine --benchmark_repetitions=3
# Frames too: a still frame is a fraction of a millisecond, which a busy machine can double.
run quillrun_ui_bench --benchmark_repetitions=3
run quillrun_play_bench
run quillrun_hint_bench
run quillrun_dictionary_bench
run quillrun_bench_catalogue
run quillrun_localization_bench

python3 - "$out" <<'EOF'
import json, os, sys

out = sys.argv[1]
runs = {}
for name in os.listdir(out):
    if not name.endswith(".json"):
        continue
    try:
        data = json.load(open(os.path.join(out, name)))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        runs.setdefault(b["run_name"], []).append(b)

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name, field="real_time"):
    """Best (smallest) time in ms of a run, or a counter's value."""
    found = runs.get(name)
    if not found:
        return None
    if field in ("real_time", "cpu_time"):
        return min(b[field] * SCALE[b.get("time_unit", "ns")] for b in found)
    values = [b[field] for b in found if field in b]
    return min(values) if values else None

def per_query(name):
    """The time of one query of a benchmark that runs its fixed list each iteration."""
    total, queries = ms(name), ms(name, "queries")
    return total / queries if total is not None and queries else total

def largest(prefix):
    """The run of the largest culture among prefix/<culture index>."""
    for name, found in runs.items():
        if name.startswith(prefix) and "(largest)" in found[0].get("label", ""):
            return name
    return None

rows = []
def row(figure, ours, baseline=None, goal="", better="lower", limit=None, unit="ms"):
    rows.append((figure, ours, baseline, goal, better, limit, unit))

# Presentation
row("frame, 300 still elements", ms("BM_EngineFrame/cards:100/moving:0"), goal="< 0.1 ms", limit=0.1)
row("frame, 300 elements, one moving", ms("BM_EngineFrame/cards:100/moving:1"))
row("frame, 10 000 still elements", ms("BM_EngineFrame/cards:3334/moving:0"), goal="< 2 ms", limit=2)
row("frame, 10 000 elements, one moving", ms("BM_EngineFrame/cards:3334/moving:1"))
row("window frame, 300 still elements, OpenGL submit", ms("BM_WindowFrame/cards:100"))
row("window frame, 10 000 still elements, OpenGL submit", ms("BM_WindowFrame/cards:3334"))
row("board frame at rest (draw list in)", ms("BM_BoardFrame"))
p = ms("BM_Placement")
frames = ms("BM_Placement", "frames")
row("board frame during play, median", ms("BM_Placement", "frame_p50_ms"), goal="< 0.3 ms", limit=0.3)
row("board frame during play, mean", p / frames if p and frames else None, goal="< 0.3 ms", limit=0.3)
row("placement, all its frames drawn", p)
# Hint list on the largest dictionary
h = "BM_HintListOfTheEmptyBeginning/20000/iterations:1"
row("hint list (pt-BR) worst frame filling, wall", ms(h, "worst_frame_ms"), goal="< 4 ms", limit=4)
row("hint list (pt-BR) worst frame filling, main-thread cpu", ms(h, "worst_frame_cpu_ms"), goal="< 4 ms", limit=4)
row("hint list (pt-BR) worst frame closing, wall", ms(h, "close_worst_frame_ms"), goal="< 4 ms", limit=4)
row("hint list (pt-BR) row objects for 20 000 lines", ms(h, "row_objects"), unit="")
# Growth
for family in ("BM_Updates", "BM_OwnedRoutines", "BM_UnownedRoutines", "BM_Delays", "BM_CreateDestroy"):
    small, large = ms(family + "/1000"), ms(family + "/100000")
    ratio = large / 100 / small if small and large else None
    row("growth 1k->100k per item, " + family[3:], ratio, goal="<= 2", limit=2, unit="x")
# Dictionary, largest culture
cold = largest("BM_InitCold/")
warm = largest("BM_InitWarm/")
base = largest("BM_BaselineInit/")
row("Init pt-BR cold (fresh process)", ms(cold), ms(base), goal="< 30 ms", limit=30)
row("Init pt-BR warm (same process)", ms(warm), ms(base))
idx = (cold or "/5").split("/")[1]
loads = [ms(n) for n in runs if n.startswith("BM_LoadWords/%s/" % idx)]
row("LoadWords pt-BR, slowest length", max(loads) if loads else None, ms("BM_BaselineLoadWords/%s/10" % idx),
    goal="< 1 ms", limit=1)
for figure, name, goal in (("IsValidWord", "IsValidWord", ""),
                           ("continuations (GetPossibleWords)", "GetPossibleWords", ">= 10x"),
                           ("next letters (GetPossibleLetters)", "GetPossibleLetters", ">= 10x"),
                           ("letter suggestion", "GetLetterSuggestion", "")):
    ours, baseline = per_query("BM_%s/%s" % (name, idx)), per_query("BM_Baseline%s/%s" % (name, idx))
    row(figure + " pt-BR", ours, baseline, goal=goal, better="ratio" if goal else "lower")
mem = largest("BM_PeakMemory/")
row("memory held / word bytes, pt-BR", ms(mem, "held_ratio"), goal="< 2x", limit=2, unit="x")
row("peak memory / word bytes, pt-BR", ms(mem, "peak_ratio"), goal="< 2x", limit=2, unit="x")
row("memory held MB, pt-BR", ms(mem, "held_MB"), ms(mem, "baseline_held_MB"), unit="MB")

def fmt(v, unit):
    if v is None:
        return "-"
    if unit == "x":
        return "%.2fx" % v
    if unit == "":
        return "%.0f" % v
    if unit == "MB":
        return "%.1f MB" % v
    if v >= 100:
        return "%.0f ms" % v
    if v >= 1:
        return "%.2f ms" % v
    if v >= 0.001:
        return "%.1f us" % (v * 1000)
    return "%.1f ns" % (v * 1e6)

print()
print("%-52s %12s %12s %10s %10s" % ("figure", "ours", "baseline", "ratio", "goal"))
print("-" * 100)
for figure, ours, baseline, goal, better, limit, unit in rows:
    ratio = "-"
    if ours and baseline:
        ratio = "%.1fx" % (baseline / ours)
    met = ""
    if ours is not None and limit is not None:
        met = " ok" if ours < limit or (goal.startswith("<=") and ours <= limit) else " MISSED"
    elif ours and baseline and goal.startswith(">="):
        met = " ok" if baseline / ours >= float(goal[2:].strip().rstrip("x")) else " MISSED"
    print("%-52s %12s %12s %10s %10s%s" % (figure, fmt(ours, unit), fmt(baseline, unit), ratio, goal, met))
print()
print("outputs in " + out)
EOF
