#!/usr/bin/env bash
# Installs the game's Debian packages on a clean Debian 12 (a debootstrap chroot kept in
# build/clean-system), starts the game as its menu entry does (headless), then removes it and
# checks nothing of it is left. Needs root and the release packages (cd build/release && cpack -G DEB).
# Usage: scripts/check-package.sh [PACKAGE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
packages=$(realpath "${1:-build/release}")
root=$PWD/build/clean-system
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
# A copy per run, so every check starts from the same clean system.
system=$(mktemp -d /tmp/quillrun-clean-XXXXXX)
cleanup() {
  umount "$system/proc" 2> /dev/null || true
  rm -rf "$system"
}
trap cleanup EXIT
cp -a "$root/." "$system/"
mkdir -p "$system/debs"
cp "$packages"/quillrun_*.deb "$packages"/quillrun-data_*.deb "$system/debs/"
cp /etc/resolv.conf "$system/etc/resolv.conf"
mount -t proc proc "$system/proc"
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_system apt-get update -qq
before=$(in_system dpkg-query -W -f='${Package}\n' | sort)
debs=$(cd "$system" && ls debs/*.deb | sed 's|^|/|')
# shellcheck disable=SC2086 # one word per package file
# desktop-file-utils as on any desktop: its trigger registers the link scheme.
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $debs desktop-file-utils > /dev/null
echo "installed: $(in_system dpkg-query -W -f='${Package} ${Installed-Size} KiB, ' quillrun quillrun-data); new packages: $(comm -13 <(echo "$before") <(in_system dpkg-query -W -f='${Package}\n' | sort) | wc -l)"
for unwanted in clang gcc g++ postgresql libgtest-dev googletest libbenchmark-dev cmake; do
  if in_system dpkg-query -W "$unwanted" > /dev/null 2>&1; then
    echo "FAIL: installing the game brought $unwanted" >&2
    exit 1
  fi
done
grep -q '^x-scheme-handler/quillrun=quillrun.desktop' "$system/usr/share/applications/mimeinfo.cache" \
  || { echo "FAIL: quillrun: links are not registered" >&2; exit 1; }
# The command line of the menu's entry, without a link.
command=$(sed -n 's/^Exec=//p' "$system/usr/share/applications/quillrun.desktop" | sed 's/ %u//')
in_system sh -c "cd /tmp && $command --headless --frames 120 --data-dir /tmp/player"
in_system env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge quillrun quillrun-data > /dev/null
left=$(in_system sh -c 'ls /usr/bin/quillrun /usr/share/quillrun /usr/share/applications/quillrun.desktop 2>/dev/null || true')
if [ -n "$left" ]; then
  echo "FAIL: left after removal: $left" >&2
  exit 1
fi
echo "the packages installed, ran and were removed on a clean Debian 12"
