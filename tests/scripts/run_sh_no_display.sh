#!/usr/bin/env bash
# Checks that scripts/run.sh without a display says so and how to run it, and stops before it installs
# or builds anything.   run_sh_no_display.sh <path to run.sh>
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY WF_SKIP_SETUP=0 bash "$1" 2>&1 </dev/null); rc=$?
fail() { echo "FAIL: $*"; echo "--- output:"; echo "$out"; exit 1; }
[ $rc != 0 ] || fail "it went on without a display"
grep -q "no display" <<<"$out" || fail "it does not say that there is no display"
grep -q "xvfb-run -a bash scripts/run.sh" <<<"$out" || fail "it does not say how to run it without one"
! grep -qiE "installing|ninja|cmake|Building" <<<"$out" || fail "it started to set up or build"
exit 0
