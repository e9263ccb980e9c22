#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo data, starts the local test server on loopback and runs
# the client in a window there. Needs a display (DISPLAY or WAYLAND_DISPLAY). It builds in build/run, apart
# from the test builds, and writes the demo data to build/demo. Ctrl+C stops the client and the server.
#   WF_SKIP_SETUP=1               skip the package check
#   WF_LOGIN_PORT, WF_GAME_PORT   the servers' ports (default 15100 and 15001)
#   WF_MAX_FPS                    the client's frame-rate cap in Option.ini (default 60; 0 lifts it)
#   WF_JOBS=N                     parallel jobs of the build (default: the number of cores)
#   WF_HOSTILE=1                  the test server sends malformed packets of play (a hostile server)
# The server keeps its accounts and their characters in build/demo/accounts.txt between runs; remove the
# file to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
# shellcheck source=scripts/jobs.sh
. scripts/jobs.sh
build_jobs=$(wf_jobs) || exit 2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF'
scripts/run.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the client's
window could not be shown. Run it in a desktop session or over "ssh -X", or under a virtual X server
(package xvfb, which scripts/setup.sh installs), where it runs unseen:
    xvfb-run -a bash scripts/run.sh
The tests need no display: bash scripts/test.sh
EOF
  exit 1
fi

[ "${WF_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$build_jobs" --target Wyrmfall wf-demo-data wf-testserver

login_port="${WF_LOGIN_PORT:-15100}"
game_port="${WF_GAME_PORT:-15001}"
demo="$root/build/demo"
build/run/tools/demo/wf-demo-data "$demo" "$login_port" "$game_port" --max-fps "${WF_MAX_FPS:-60}"

server="" client=""
# shellcheck disable=SC2317 # called by the trap
stop() {
  # The client saves its settings on the way out: give it a moment before it is killed.
  if [ -n "$client" ] && kill -TERM "$client" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$client" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$client" 2>/dev/null || true
  fi
  [ -z "$server" ] || kill -TERM "$server" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

ready="$demo/testserver.out"
: > "$ready"
hostile=()
[ "${WF_HOSTILE:-0}" = 1 ] && hostile=(--hostile)
build/run/tools/testserver/wf-testserver "$login_port" "$game_port" --accounts "$demo/accounts.txt" "${hostile[@]}" > "$ready" 2>&1 &
server=$!
# The server prints one line once it listens.
for _ in $(seq 100); do
  grep -q "login server on" "$ready" && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$ready" >&2
    cat >&2 <<EOF
The test server could not start on ports $login_port and $game_port (another program may hold them).
Choose other ports with WF_LOGIN_PORT and WF_GAME_PORT, for example:
    WF_LOGIN_PORT=25100 WF_GAME_PORT=25001 bash scripts/run.sh
EOF
    server=""
    exit 1
  fi
  sleep 0.1
done
cat "$ready"
cat <<EOF

Log in with any account name and any non-empty password (the account below 20 characters, the password
below 12). A new account chooses its nation first; then create a character in an empty place.
Accounts and characters are kept in build/demo/accounts.txt. Ctrl+C here stops the client and the server.
In play: click the ground or hold W to walk; click a person, then right-click them close by, to talk; Z picks
the nearest monster and R attacks it; Enter to chat, "/goto 835 472" to go through the gate into the indoor
zone ("/goto 40 10" leads back out), the window's close button for the menu that leads back to the character
list or quits. The README's "Playing" section says more.

EOF

(cd "$demo" && exec "$root/build/run/src/client/Wyrmfall") &
client=$!
status=0
wait "$client" || status=$?
client=""
exit "$status"
