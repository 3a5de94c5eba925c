#!/usr/bin/env bash
# Sets up a fresh machine, builds the release build and runs the game; extra arguments go
# to the game (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
cmake --build --preset release
exec build/release/bin/quillrun "$@"
