#!/usr/bin/env bash
# Sets up a fresh machine, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev
cmake --build --preset dev
ctest --preset dev
# Every fuzz target a few seconds on its corpus: a finding fails the run.
scripts/fuzz.sh "${QUILLRUN_FUZZ_SECONDS:-5}"
# The browser build against the dev build's server and desktop game, in headless chromium.
QUILLRUN_NATIVE_PRESET=dev scripts/web.sh
QUILLRUN_NATIVE_BIN=build/dev/bin node --test --test-concurrency=1 tests/web/
