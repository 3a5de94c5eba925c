#!/usr/bin/env bash
# Installs every Debian package Quillrun needs and configures a build.
# Idempotent: packages already present are left as they are.
# Usage: scripts/setup.sh [preset]   (preset: dev (default) or release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-14 libclang-rt-14-dev
  # engine
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libicu-dev
  libtweeny-dev libsqlite3-dev libfmt-dev xdg-utils
  # desktop notifications (the daily gift reminder)
  libnotify-dev
  # word graphs and the word lists they are compiled from
  libdawgdic-dev
  wngerman wbritish wbritish-large wbritish-small wamerican wamerican-large wamerican-small
  wfrench witalian wbrazilian
  hunspell hunspell-de-de hunspell-en-gb hunspell-en-us hunspell-fr hunspell-it hunspell-pt-br
  # fonts
  fonts-comfortaa fonts-noto-core
  # HTTPS servers of the network tests (and what cpp-httplib's pkg-config file requires)
  libcpp-httplib-dev zlib1g-dev libbrotli-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # tournament backend: HTTPS server, PostgreSQL client and a throwaway cluster for its tests
  libcpp-httplib-dev libpqxx-dev postgresql openssl
  # headless rendering under X for tests and tools, sound synthesis
  xvfb xauth sox
  # the balance report's plot
  gnuplot-nox
  # packaging and operations: icons, the .desktop check, the .deb's runtime dependencies, a clean
  # system to install it on, the balancer of the two-node test and the metrics format check
  librsvg2-bin desktop-file-utils dpkg-dev debootstrap haproxy prometheus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset"
