#!/usr/bin/env bash
# Checks that scripts/run.sh and scripts/test.sh refuse a WF_JOBS that is not a whole number above 0
# before they install or build anything, and that test.sh takes a good one.
#   jobs_setting.sh <scripts folder>
set -uo pipefail
dir=$1
fail() { echo "FAIL: $*"; echo "--- output:"; echo "$out"; exit 1; }
for script in run.sh test.sh; do
  for bad in abc 0 -2 1.5 " "; do
    out=$(DISPLAY=:0 WF_JOBS="$bad" WF_SKIP_SETUP=0 bash "$dir/$script" 2>&1 </dev/null); rc=$?
    [ $rc != 0 ] || fail "$script went on with WF_JOBS=\"$bad\""
    grep -q "WF_JOBS must be a whole number above 0" <<<"$out" || fail "$script does not say what WF_JOBS must be"
    ! grep -qiE "installing|ninja|cmake|Building|===" <<<"$out" || fail "$script started with WF_JOBS=\"$bad\""
  done
done
out=$(WF_JOBS=3 WF_TEST_SELF_CHECK=clean bash "$dir/test.sh" 2>&1); rc=$?
[ $rc = 0 ] || fail "test.sh refused WF_JOBS=3"
exit 0
