#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo data, starts the local test server on loopback and runs
# the client in a window there. Log in with any account and password; the server accepts them all.
# It builds in build/run, apart from the test builds. Options: WF_SKIP_SETUP=1 skips the package check; WF_LOGIN_PORT and WF_GAME_PORT choose the ports
# (default 15100 and 15001).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
[ "${WF_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target Wyrmfall wf-demo-data wf-testserver

login_port="${WF_LOGIN_PORT:-15100}"
game_port="${WF_GAME_PORT:-15001}"
demo="$root/build/demo"
build/run/tools/demo/wf-demo-data "$demo" "$login_port" "$game_port"

ready="$demo/testserver.out"
: > "$ready"
build/run/tools/testserver/wf-testserver "$login_port" "$game_port" > "$ready" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
# The server prints one line once it listens.
for _ in $(seq 100); do
  grep -q "login server on" "$ready" && break
  kill -0 "$server" 2>/dev/null || { echo "The test server did not start (ports $login_port, $game_port in use?)"; exit 1; }
  sleep 0.1
done
cat "$ready"

cd "$demo"
"$root/build/run/src/client/Wyrmfall"
