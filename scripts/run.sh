#!/usr/bin/env bash
# Sets up a fresh machine, builds the release build and runs the game; extra arguments go
# to the game (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
# Only what the game needs to run (the game, its word graphs); tests and benchmarks are not built.
cmake --build --preset release --target quillrun
exec build/release/bin/quillrun "$@"
