#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, quillrun.js,
# quillrun.wasm, quillrun.data and the word lists, one folder per culture).
#
# Sets the machine up first: Debian's emscripten, the tools it needs and a deb-src entry,
# then builds each dependency once from its Debian source package into a cache outside the
# clone, one folder per package and version ($QUILLRUN_WEB_CACHE, else
# ~/.cache/quillrun/web-deps). Running it again rebuilds only what changed.
# Emscripten's own "ports" download from the internet, so none is used.
# Usage: scripts/web.sh [--deps-only]   (QUILLRUN_NATIVE_PRESET=dev builds the native half in dev)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache="${QUILLRUN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillrun/web-deps}"
jobs="$(nproc)"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# The native half (word graphs, the server, the desktop game the tests compare with), from
# the release preset unless QUILLRUN_NATIVE_PRESET names another (the tests use dev's).
native="${QUILLRUN_NATIVE_PRESET:-release}"
scripts/setup.sh "$native"

packages=(emscripten dpkg-dev tcl xz-utils brotli chromium)
# npm comes with node where node is not Debian's own.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sources=/etc/apt/sources.list.d/quillrun-web-src.sources
if [ ! -f "$sources" ]; then
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  $SUDO tee "$sources" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  updated=1
  $SUDO apt-get update
fi
if ((${#missing[@]})); then
  [ -n "${updated:-}" ] || $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' DevTools driver, from npm, using Debian's chromium.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

mkdir -p "$cache"
prefix="$cache/sysroot"

# source_of PACKAGE: unpacks Debian's source of PACKAGE (patched) into the cache once and
# prints its folder; the version is part of the name, so a new version builds anew.
source_of() {
  local package=$1 version folder
  version="$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | head -1)"
  [ -n "$version" ] || { echo "web.sh: no Debian source for $package" >&2; exit 1; }
  folder="$cache/src/$package-$version"
  if [ ! -f "$folder/.unpacked" ]; then
    rm -rf "$folder" "$cache/src/dl-$package"
    mkdir -p "$cache/src/dl-$package"
    (cd "$cache/src/dl-$package" && apt-get source -q --download-only "$package" >/dev/null &&
       dpkg-source -x --no-check ./*.dsc "$folder" >/dev/null)
    # dpkg-source leaves the tarballs beside the folder it made.
    rm -rf "$cache/src/dl-$package" "$cache/src/${package}_"*
    touch "$folder/.unpacked"
  fi
  echo "$folder"
}

# cmake_dep PACKAGE [CMAKE ARGS]: builds and installs a CMake project into the sysroot once.
cmake_dep() {
  local package=$1 folder
  shift
  folder="$(source_of "$package")"
  [ -f "$folder/.installed" ] && return 0
  echo "web.sh: building $package for the browser"
  rm -rf "$folder/web-build"
  emcmake cmake -S "$folder" -B "$folder/web-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$folder/web-build.log" 2>&1 ||
    { tail -30 "$folder/web-build.log"; exit 1; }
  { cmake --build "$folder/web-build" -j "$jobs" && cmake --install "$folder/web-build"; } \
    >>"$folder/web-build.log" 2>&1 || { tail -30 "$folder/web-build.log"; exit 1; }
  touch "$folder/.installed"
}

cmake_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_dep libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cmake_dep freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_dep libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF

# SQLite: the amalgamation is generated natively (it needs tclsh), then compiled.
sqlite="$(source_of sqlite3)"
if [ ! -f "$sqlite/.installed" ]; then
  echo "web.sh: building sqlite3 for the browser"
  mkdir -p "$sqlite/native" "$prefix/lib" "$prefix/include"
  (cd "$sqlite/native" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  # One thread, no extensions loaded at run time: the browser has neither.
  emcc -O2 -c "$sqlite/native/sqlite3.c" -o "$sqlite/native/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/native/sqlite3.o"
  cp "$sqlite/native/sqlite3.h" "$prefix/include/"
  touch "$sqlite/.installed"
fi

# SHA-256 from libmd's sha2.c (the BSD implementation) instead of all of libcrypto.
md="$(source_of libmd)"
if [ ! -f "$md/.installed" ]; then
  echo "web.sh: building libmd's SHA-2 for the browser"
  mkdir -p "$md/web-build" "$prefix/include/libmd"
  : >"$md/web-build/config.h"
  emcc -O2 -c "$md/src/sha2.c" -o "$md/web-build/sha2.o" -I"$md/web-build" -I"$md/include" -I"$md/src" \
    '-D__weak_alias(a,b)=' '-DHAVE___BUILTIN_BSWAP64=1'
  emar rcs "$prefix/lib/libmd-sha2.a" "$md/web-build/sha2.o"
  cp "$md/include/sha2.h" "$prefix/include/libmd/"
  touch "$md/.installed"
fi

# Header-only libraries come from the Debian packages setup.sh installed, seen alone.
headers="$cache/headers"
mkdir -p "$headers"
for h in fmt nlohmann dawgdic tweeny; do
  [ -e "$headers/$h" ] || ln -s "/usr/include/$h" "$headers/$h"
done

[ "${1:-}" = "--deps-only" ] && exit 0

# The native tools the browser build needs: the word graphs, the server.
cmake --build --preset "$native" -- -l "$jobs" quillrun_word_graphs quillrun-server quillrun
# The build tree stays apart from the page, so the server hands out nothing but the page.
# Debian's emscripten finds its JavaScript tools (acorn) among Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$root/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUILLRUN_WEB=ON -DQUILLRUN_WEB_SYSROOT="$prefix" -DQUILLRUN_WEB_HEADERS="$headers" \
  -DQUILLRUN_NATIVE_RESOURCES="$root/build/$native/resources" -DQUILLRUN_WEB_PAGE="$root/build/web" >/dev/null
cmake --build "$root/build/web-build" -- -l "$jobs"
echo "web.sh: the page is in build/web/"
