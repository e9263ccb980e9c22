#!/usr/bin/env bash
# Checks that scripts/test.sh runs every stage after a failure, lists the failed tests above its
# summary line, counts test cases, failed builds and fuzz targets, sets its exit status, and, in the
# self-check, says last that the failures shown are planted.
#   test_sh_summary.sh <path to test.sh> failing|clean
set -uo pipefail
script=$1 mode=$2
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$out"; exit 1; }
out=$(mktemp); trap 'rm -f "$out"' EXIT

if [ "$mode" = clean ]; then
  WF_TEST_SELF_CHECK=clean bash "$script" >"$out" 2>&1; rc=$?
  [ $rc = 0 ] || fail "a run with no failure exits with $rc"
  [ "$(tail -n1 "$out")" = "tests: 2 passed, 0 failed" ] || fail "wrong closing line"
  ! grep -q '^failed:' "$out" || fail "a failure list without failures"
  exit 0
fi

WF_TEST_SELF_CHECK=1 bash "$script" >"$out" 2>&1; rc=$?
[ $rc != 0 ] || fail "a run with failures exits with 0"
# The fake stages: a CTest run with one pass and one failure, a build that breaks (its tests are
# skipped), then two fuzz targets of which one crashes. The fuzz stage must run after the broken build.
grep -q '^=== fuzz targets (fake) ===$' "$out" || fail "the stages after the broken build did not run"
grep -q '^skipped: its build failed$' "$out" || fail "the tests of a broken build were not skipped"
# The summary closes the run, and the self-check's last line says that its failures are planted.
tail -n1 "$out" | grep -q '^self-check: the failures above are planted by the self-check and expected' ||
  fail "the last line does not say that the failures are planted"
[ "$(tail -n2 "$out" | head -n1)" = "tests: 2 passed, 3 failed" ] || fail "wrong summary line"
expected=$'failed:\n  fails\n  build (broken)\n  fuzz fuzz_crash'
[ "$(tail -n6 "$out" | head -n4)" = "$expected" ] || fail "the failed tests are not listed above the summary line"
