#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program, the running game's own figures
# (scripts/bench-game.py) and the backend under load (scripts/bench-backend.sh), and prints
# one table (scripts/bench-table.py): figure, ours, baseline, ratio (baseline / ours), the
# goal the row is held to and whether it is met, with the load average beside it: a busy
# machine makes every figure slower than the code is.
# The programs' own outputs stay in the folder printed at the end.
#   scripts/bench.sh            everything
#   JOBS=2 scripts/bench.sh     fewer build jobs (3 by default)
#   QUICK=1 scripts/bench.sh    the benchmark programs only (no game runs, no backend)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-3}" >/dev/null

bin=build/release/bin
out=$(mktemp -d -t quillrun-bench-XXXXXX)
load_before=$(cut -d' ' -f1 /proc/loadavg)
run() {
    local program=$1
    shift
    echo "bench: $program" >&2
    if ! "$@" "$bin/$program" --benchmark_out="$out/$program.json" --benchmark_out_format=json \
        ${ARGS:-} >"$out/$program.txt" 2>&1; then
        echo "bench: $program failed (see $out/$program.txt)" >&2
    fi
}
# Growth is read from the best of three runs: other work on the machine only adds time.
ARGS=--benchmark_repetitions=3 run quillrun_bench_engine
# Frames too: a still frame is a fraction of a millisecond, which a busy machine can double.
# Under an X server the window frame is presented for real (the offscreen driver's present
# leaves the drawing undone).
if command -v xvfb-run >/dev/null; then
    ARGS=--benchmark_repetitions=3 run quillrun_ui_bench xvfb-run -a -s "-screen 0 1080x1920x24" \
        env SDL_VIDEODRIVER=x11
else
    ARGS=--benchmark_repetitions=3 run quillrun_ui_bench
fi
for program in quillrun_play_bench quillrun_hint_bench quillrun_dictionary_bench quillrun_bench_catalogue \
    quillrun_localization_bench quillrun_rules_bench quillrun_balance_bench; do
    run $program
done
if [ -z "${QUICK:-}" ]; then
    echo "bench: the running game" >&2
    python3 scripts/bench-game.py "$out/game-figures.json" "$bin" 2>"$out/game.txt" ||
        echo "bench: game figures failed (see $out/game.txt)" >&2
    # Balance scaling: the same report on one thread and on eight.
    for jobs in 1 8; do
        echo "bench: balance report on $jobs threads" >&2
        began=$(date +%s.%N)
        "$bin/quillrun-balance" --levels 0-109 --seeds 20 --culture en-GB --jobs $jobs \
            --out "$out/balance-$jobs" >"$out/balance-$jobs.txt" 2>&1 || echo "bench: balance failed" >&2
        echo "$began $(date +%s.%N)" >"$out/balance-$jobs.time"
    done
    for database in sqlite postgresql; do
        echo "bench: backend on $database" >&2
        scripts/bench-backend.sh $database 2000 15 >"$out/backend-$database.txt" 2>&1 ||
            echo "bench: backend on $database failed (see $out/backend-$database.txt)" >&2
    done
fi
python3 scripts/bench-table.py "$out" "$load_before" "$(cut -d' ' -f1 /proc/loadavg)"
