#!/usr/bin/env bash
# Sets up, builds and passes the tests: the normal build, the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer (built with clang), the threaded suites under ThreadSanitizer, and each fuzz
# target for a bounded time. Headless: offscreen video, null audio, loopback network only.
#
# Every stage runs even when an earlier one failed (a stage whose build failed skips its own tests).
# The run ends with the failed tests, one a line, and the line "tests: N passed, N failed": each test
# case counts once, each fuzz target counts once, and a stage that fails outside a test (a build, a
# configure step) counts as one failed test named after the stage. The exit status is non-zero when
# anything failed.
#   WF_JOBS=N         parallel jobs of the builds and the test runs (default: the number of cores)
#   WF_SKIP_SETUP=1   do not run scripts/setup.sh
#   WF_SKIP_ASAN=1    skip the sanitizer build
#   WF_SKIP_TSAN=1    skip the ThreadSanitizer run of the threaded suites
#   WF_SKIP_FUZZ=1    skip the fuzzers
#   WF_FUZZ_SECONDS   seconds per fuzz target (default 20); scripts/fuzz.sh runs one target longer
#   WF_FUZZ_JOBS      fuzz targets run at once (default: WF_JOBS)
#   WF_TEST_SELF_CHECK=1      run the stage and summary logic over small fake stages in a temporary
#                             folder instead of the real builds: some pass, some fail on purpose, as
#                             its last line says (seconds)
#   WF_TEST_SELF_CHECK=clean  the same with only the fakes that pass
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
# shellcheck source=scripts/jobs.sh
. scripts/jobs.sh
JOBS=$(wf_jobs) || exit 2
SELF_CHECK=${WF_TEST_SELF_CHECK:-0}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

# Results of every stage, one line each: "pass <count>" or "fail <name>". Stages run in subshells,
# so they report through this file rather than through variables.
RESULTS=$(mktemp)
WORK=""
cleanup() { rm -f "$RESULTS"; [ -z "$WORK" ] || rm -rf "$WORK"; }
trap cleanup EXIT

record_pass() { echo "pass ${1:-1}" >>"$RESULTS"; }
record_fail() { echo "fail $1" >>"$RESULTS"; }

# Runs ctest with the given arguments and records each test case: the pass count from ctest's own
# total, and each failed test by name. A ctest run that fails without a total (no tests found, a
# crash) is left to the stage, which then counts as failed.
run_ctest() {
  local log rc=0
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log" || rc=$?
  local line
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n1 || true)
  if [ -n "$line" ]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    record_pass $((total - failed))
    # "The following tests FAILED:" is followed by lines "  <n> - <name> (<why>)".
    sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$log" |
      sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \([^)]*\)[[:space:]]*$/\1/p' |
      while IFS= read -r name; do record_fail "$name"; done
    # A total was counted: the failures are in it, the stage itself has not failed beyond them.
    rc=0
  fi
  rm -f "$log"
  return $rc
}

# Runs every fuzz target listed in <build>/fuzz-targets.txt for WF_FUZZ_SECONDS each (scripts/fuzz.sh),
# WF_FUZZ_JOBS (default: WF_JOBS) at a time, after writing the seeds anew, and records each as one test.
# A target that fails shows its sanitizer report, its reproducer and the command that replays it.
run_fuzz_targets() {
  local build=$1 seconds=${WF_FUZZ_SECONDS:-20} jobs=${WF_FUZZ_JOBS:-$JOBS}
  if [ -x "$build/wf-fuzz-seeds" ]; then
    rm -rf "$build/seeds"
    "$build/wf-fuzz-seeds" "$build/seeds" || { echo "fuzz seeds: FAILED"; record_fail "fuzz seeds"; }
  fi
  local targets=() t
  mapfile -t targets < <(awk 'NF { print $1 }' "$build/fuzz-targets.txt" || true)
  for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    rm -rf "$build/$t.rc" "$build/artifacts/$t"
    ( rc=0; bash "$ROOT/scripts/fuzz.sh" "$t" "$seconds" "$build" 2>"$build/$t.err" || rc=$?; echo $rc >"$build/$t.rc" ) &
  done
  wait
  for t in "${targets[@]}"; do
    if [ "$(cat "$build/$t.rc" 2>/dev/null)" = 0 ]; then
      echo "fuzz $t: ok ($(grep -o 'Done [0-9]* runs' "$build/$t.log" | tail -n1))"
      record_pass
      continue
    fi
    echo "fuzz $t: FAILED"
    cat "$build/$t.err" 2>/dev/null
    grep -E 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|SUMMARY' "$build/$t.log" 2>/dev/null | head -n 6
    tail -n 40 "$build/$t.log" 2>/dev/null
    local repro
    repro=$(ls -t "$build/artifacts/$t"/* 2>/dev/null | head -n1 || true)
    if [ -n "$repro" ]; then
      echo "reproducer: $repro"
      echo "replay: $(find "$build/fuzz" -type f -name "$t" -perm -u+x | head -n1) $repro"
    fi
    record_fail "fuzz $t"
  done
}

# stage <name> <function> [args...]: runs the function with errexit in a subshell and leaves its
# status in STAGE_STATUS, so a build stage can decide whether its tests run. A stage that fails
# without recording a failed test counts as one failed test named after the stage. Never call it
# inside a condition (if, ||, &&): bash would then ignore errexit within the stage.
STAGE_STATUS=0
stage() {
  local name=$1; shift
  printf '\n=== %s ===\n' "$name"
  local before
  before=$(grep -c '^fail ' "$RESULTS" || true)
  set +e
  ( set -e; "$@" )
  STAGE_STATUS=$?
  set -e
  if [ $STAGE_STATUS != 0 ]; then
    local after
    after=$(grep -c '^fail ' "$RESULTS" || true)
    [ "$after" != "$before" ] || record_fail "$name"
    echo "--- $name: failed (status $STAGE_STATUS)"
  fi
}

# stage_after <status> <name> <function> [args...]: a stage that needs an earlier one (its build).
stage_after() {
  local status=$1; shift
  if [ "$status" != 0 ]; then
    printf '\n=== %s ===\nskipped: its build failed\n' "$1"
    return 0
  fi
  stage "$@"
}

summary() {
  printf '\n=== summary ===\n'
  local passed failed
  passed=$(awk '$1 == "pass" { n += $2 } END { print n + 0 }' "$RESULTS")
  failed=$(grep -c '^fail ' "$RESULTS" || true)
  if [ "$failed" != 0 ]; then
    echo "failed:"
    sed -n 's/^fail /  /p' "$RESULTS"
  fi
  echo "tests: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# --- the real stages ---

configure_build() { # <dir> <target...> -- <cmake options...>
  local dir=$1; shift
  local targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do targets+=("$1"); shift; done
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  local t=(); for x in "${targets[@]}"; do t+=(--target "$x"); done
  cmake --build "$dir" -j "$JOBS" "${t[@]}"
}

# Debug information is kept to line tables in every build: enough for the sanitizers' and a debugger's
# stack traces, and a fraction of the disk that full information takes across four build folders.
LINES_GCC="-g1"
LINES_CLANG="-gline-tables-only"

tests_release() {
  run_ctest --test-dir build/release -j "$JOBS" --output-on-failure --timeout 300
}

# The leak check of this clang takes a block of a loaded library's dynamic thread-local storage that
# starts 16 bytes into a page for one with a glibc header before it, reads the allocator's own chunk
# header there as its bounds, and faults in its scan ("Tracer caught signal 11", "LeakSanitizer has
# encountered a fatal error") whenever the heap's layout puts such a block there (one test more in a
# suite can do it). Not following __tls_get_addr, it finds those blocks through glibc's own table of
# them, which the thread's static storage points to.
tests_asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest --test-dir build/asan -j "$JOBS" --output-on-failure --timeout 600
}

tests_tsan() {
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_ctest --test-dir build/tsan -j "$JOBS" --output-on-failure --timeout 600 -L 'wf_tsan'
}

# The sanitizer build is made with clang, as the fuzz build is: GCC narrows some 16-bit arithmetic before
# UBSan sees it. A folder configured earlier with another compiler is configured afresh.
build_asan() {
  if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build/asan/CMakeCache.txt; then
    rm -rf build/asan
  fi
  CC=clang CXX=clang++ configure_build build/asan -- -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=address,undefined \
    -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF "-DCMAKE_C_FLAGS_DEBUG=$LINES_CLANG" "-DCMAKE_CXX_FLAGS_DEBUG=$LINES_CLANG"
}

build_fuzz() {
  CC=clang CXX=clang++ configure_build build/fuzz wf_fuzz_all -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWF_BUILD_FUZZ=ON -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 $LINES_CLANG -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $LINES_CLANG -DNDEBUG"
}

real_stages() {
  stage "build (RelWithDebInfo)" configure_build build/release -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 $LINES_GCC -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $LINES_GCC -DNDEBUG"
  stage_after $STAGE_STATUS "tests" tests_release

  if [ "${WF_SKIP_ASAN:-0}" != 1 ]; then
    stage "build (address and undefined-behaviour sanitizers, clang)" build_asan
    stage_after $STAGE_STATUS "tests under sanitizers" tests_asan
  fi

  if [ "${WF_SKIP_TSAN:-0}" != 1 ]; then
    stage "build (thread sanitizer)" configure_build build/tsan test_r4base_thread test_r4base_audio -- \
      -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=thread -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF \
      "-DCMAKE_C_FLAGS_DEBUG=$LINES_GCC" "-DCMAKE_CXX_FLAGS_DEBUG=$LINES_GCC"
    stage_after $STAGE_STATUS "threaded suites under ThreadSanitizer" tests_tsan
  fi

  if [ "${WF_SKIP_FUZZ:-0}" != 1 ]; then
    stage "build (fuzz targets)" build_fuzz
    stage_after $STAGE_STATUS "fuzz targets" run_fuzz_targets build/fuzz
  fi
}

# --- the self-check: the same stage, ctest, fuzz and summary logic over fakes ---

# A CTest project with no compiler: one test that passes and (unless clean) one that fails.
fake_build() {
  mkdir -p "$WORK/src"
  cat >"$WORK/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(self_check NONE)
enable_testing()
add_test(NAME passes COMMAND true)
EOF
  [ "$SELF_CHECK" = clean ] || echo 'add_test(NAME fails COMMAND false)' >>"$WORK/src/CMakeLists.txt"
  cmake -S "$WORK/src" -B "$WORK/build" >/dev/null
}
fake_tests() { run_ctest --test-dir "$WORK/build"; }
# Fuzz "targets": one runs clean, and (unless clean) one fails as a crash would.
fake_fuzz_build() {
  mkdir -p "$WORK/fuzz/fuzz"
  echo fuzz_clean >"$WORK/fuzz/fuzz-targets.txt"
  [ "$SELF_CHECK" = clean ] || echo fuzz_crash >>"$WORK/fuzz/fuzz-targets.txt"
  printf '#!/bin/sh\necho "Done 7 runs in 0 second(s)"\n' >"$WORK/fuzz/fuzz/fuzz_clean"
  printf '#!/bin/sh\necho "==1==ERROR: AddressSanitizer: heap-buffer-overflow"\nexit 1\n' >"$WORK/fuzz/fuzz/fuzz_crash"
  chmod +x "$WORK/fuzz/fuzz/fuzz_clean" "$WORK/fuzz/fuzz/fuzz_crash"
}
fake_broken_build() { echo "error: a build that breaks"; false; }

self_check_stages() {
  WORK=$(mktemp -d)
  stage "build (fake)" fake_build
  stage_after $STAGE_STATUS "tests (fake)" fake_tests
  if [ "$SELF_CHECK" != clean ]; then
    stage "build (broken)" fake_broken_build
    stage_after $STAGE_STATUS "tests (never built)" fake_tests
  fi
  stage "build (fake fuzz targets)" fake_fuzz_build
  WF_FUZZ_SECONDS=1 stage_after $STAGE_STATUS "fuzz targets (fake)" run_fuzz_targets "$WORK/fuzz"
}

if [ "$SELF_CHECK" != 0 ]; then
  self_check_stages
  rc=0
  summary || rc=$?
  # Said last, so that nobody reads the planted failures as a broken build.
  [ "$SELF_CHECK" = clean ] ||
    echo "self-check: the failures above are planted by the self-check and expected; nothing real was built or tested"
  exit $rc
fi
[ "${WF_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
real_stages
summary
