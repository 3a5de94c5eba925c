#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan, build/fuzz) and runs each for SECONDS
# (default 60) on a copy of its seed corpus with the JSON dictionary, printing one line per
# target: executions, corpus size and findings. Findings (crash, leak, timeout inputs) are
# kept in build/fuzz/findings/<target>/; the script exits 1 when there is any.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
build=build/fuzz
jobs="${QUILLRUN_FUZZ_BUILD_JOBS:-4}"

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLRUN_FUZZ=ON -DQUILLRUN_SANITIZE=ON -DQUILLRUN_TESTS=OFF \
  -DQUILLRUN_BENCH=OFF -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target quillrun_fuzzers -j "$jobs" >"$build.build.log" 2>&1 ||
  { tail -40 "$build.build.log" >&2; exit 1; }

# target, corpus folder, largest input: scenes are allowed room for deep nesting.
targets=(
  "level_catalogue_fuzzer level_catalogue 65536"
  "level_progress_fuzzer level_progress 4096"
  "tournament_fuzzer tournament 65536"
  "word_graph_fuzzer word_graph 8192"
  "word_file_fuzzer word_file 8192"
  "scene_fuzzer scene 262144"
  "settings_fuzzer settings 8192"
  "move_log_fuzzer move_log 65536"
  "server_body_fuzzer server_body 65536"
  "request_headers_fuzzer request_headers 4096"
  "voucher_fuzzer voucher 4096"
  "backend_answer_fuzzer backend_answer 8192"
  "progress_transfer_fuzzer progress_transfer 65536"
  "translation_fuzzer translation 65536"
  "store_catalogue_fuzzer store_catalogue 65536"
  "stored_values_fuzzer stored_values 8192"
)

total_findings=0
for entry in "${targets[@]}"; do
  read -r target corpus max_len <<<"$entry"
  work="$build/corpus/$corpus"
  findings="$build/findings/$target"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$corpus"/* "$work"/ 2>/dev/null || true
  dict=()
  [ "$corpus" != word_graph ] && [ "$corpus" != word_file ] && dict=(-dict=fuzz/json.dict)
  log="$build/$target.log"
  # libFuzzer stops at the first finding; its exit status is read from the artifacts below.
  "$build/bin/$target" "$work" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  size=$(find "$work" -type f | wc -l)
  total_findings=$((total_findings + found))
  echo "$target: ${runs:-0} executions in ${seconds} s, corpus $size, findings $found"
done
[ "$total_findings" -eq 0 ]
