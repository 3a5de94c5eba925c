#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the game and the server from there with the
# build and source trees out of sight (an empty folder mounted over each in a private mount
# namespace), so a file found only through those trees fails the test. Also checks the installed
# desktop entry, the systemd unit and the balancer configuration with their own tools.
# Usage: installed-programs.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/quillrun-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

for component in data game server; do
  cmake --install "$build" --prefix "$prefix" --component "$component" > /dev/null
done
for file in bin/quillrun bin/quillrun-server share/applications/quillrun.desktop \
            share/icons/hicolor/scalable/apps/quillrun.svg share/icons/hicolor/48x48/apps/quillrun.png \
            share/icons/hicolor/256x256/apps/quillrun.png share/quillrun/settings.json \
            share/quillrun/resources/scenes/Game.json share/quillrun/resources/fonts \
            share/quillrun/resources/Dictionnary/en-GB lib/systemd/system/quillrun-server.service; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
grep -q '^MimeType=.*x-scheme-handler/quillrun;' "$prefix/share/applications/quillrun.desktop" \
  || fail "the desktop entry does not register the quillrun: links"
desktop-file-validate "$prefix/share/applications/quillrun.desktop" || fail "desktop-file-validate"

# The unit and the balancer configuration as an operator installs them, pointed at this prefix.
sed "s|/usr/bin/|$prefix/bin/|g" "$prefix/lib/systemd/system/quillrun-server.service" > "$work/quillrun-server.service"
systemd-analyze verify "$work/quillrun-server.service" || fail "systemd-analyze verify"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
cat "$work/cert.pem" "$work/key.pem" > "$work/balancer.pem"
if command -v haproxy > /dev/null; then
  sed "s|/etc/haproxy/quillrun.pem|$work/balancer.pem|" "$source/deploy/haproxy.cfg" > "$work/haproxy.cfg"
  haproxy -c -f "$work/haproxy.cfg" > /dev/null || fail "haproxy -c"
fi

# The sanitizer build's suppressions live in the source tree, which the programs must not see.
cp "$source/tests/lsan.supp" "$work/lsan.supp"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/run.sh" <<INNER
set -euo pipefail
mount -t tmpfs none "$build"
mount -t tmpfs none "$source"
export QUILLRUN_RENDERER=software LSAN_OPTIONS=suppressions=$work/lsan.supp
unset QUILLRUN_SETTINGS QUILLRUN_DATA_DIR
cd "$work"
"$prefix/bin/quillrun-words" check en-GB 5 cats | grep -qx 'CATS yes'
"$prefix/bin/quillrun" --headless --data-dir "$work/data" --frames 90 --screenshot "$work/home.png"
"$prefix/bin/quillrun-server" --listen 127.0.0.1:$port --cert "$work/cert.pem" --key "$work/key.pem" \
  --database sqlite:"$work/quillrun.db" --create --static "$work/www" > "$work/server.out" 2> "$work/server.err" &
server=\$!
for i in \$(seq 100); do
  curl -sk "https://127.0.0.1:$port/readyz" > "$work/ready.json" 2> /dev/null && break
  sleep 0.2
done
curl -sk "https://127.0.0.1:$port/quillrun/android_levels.json" > "$work/levels.json"
kill -TERM \$server
wait \$server
INNER
if [ "$(id -u)" -eq 0 ]; then
  unshare --mount --propagation private bash "$work/run.sh" || fail "the installed programs did not run: $(cat "$work/server.err" 2> /dev/null)"
else
  unshare --mount --map-root-user --propagation private bash "$work/run.sh" || fail "the installed programs did not run"
fi
grep -q '"status":"ready"' "$work/ready.json" || fail "the installed server is not ready: $(cat "$work/ready.json")"
[ "$(head -c 1 "$work/levels.json")" = "[" ] && [ "$(stat -c %s "$work/levels.json")" -gt 10000 ] \
  || fail "the installed server has not published the shipped catalogue"
[ -s "$work/home.png" ] || fail "no picture of the installed game"
! grep -q "\[error\]" "$work/data/quillrun.log" || fail "the installed game logged errors: $(grep '\[error\]' "$work/data/quillrun.log" | head -3)"
echo "installed programs ran from $prefix with the build and source trees hidden"
