#!/usr/bin/env bash
# Sets up, builds and passes the tests: the normal build, the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time. Headless: offscreen video,
# null audio, loopback network only.
#   WF_SKIP_SETUP=1   do not run scripts/setup.sh
#   WF_SKIP_ASAN=1    skip the sanitizer build
#   WF_SKIP_TSAN=1    skip the ThreadSanitizer run of the threaded suites
#   WF_SKIP_FUZZ=1    skip the fuzzers
#   WF_FUZZ_SECONDS   seconds per fuzz target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

if [ "${WF_SKIP_SETUP:-0}" != 1 ]; then
  bash scripts/setup.sh
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

step() { printf '\n=== %s ===\n' "$*"; }

# Adds up what each ctest run reports, for the closing line.
PASSED=0; FAILED=0
count_ctest() {
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n1 || true)
  if [ -n "$line" ]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    PASSED=$((PASSED + total - failed)); FAILED=$((FAILED + failed))
  fi
}
run_ctest() {
  local log; log=$(mktemp)
  local rc=0
  ctest "$@" 2>&1 | tee "$log" || rc=$?
  [ "${PIPESTATUS[0]}" = 0 ] || rc=1
  count_ctest "$log"; rm -f "$log"
  return $rc
}

step "build (RelWithDebInfo)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$JOBS"

step "tests"
run_ctest --test-dir build/release -j "$JOBS" --output-on-failure --timeout 300

if [ "${WF_SKIP_ASAN:-0}" != 1 ]; then
  step "build (address and undefined-behaviour sanitizers)"
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=address,undefined \
        -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF >/dev/null
  cmake --build build/asan -j "$JOBS"
  step "tests under sanitizers"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest --test-dir build/asan -j "$JOBS" --output-on-failure --timeout 600
fi

if [ "${WF_SKIP_TSAN:-0}" != 1 ]; then
  step "threaded suites under ThreadSanitizer"
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=thread \
        -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF >/dev/null
  cmake --build build/tsan -j "$JOBS" --target test_r4base_thread test_r4base_audio
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_ctest --test-dir build/tsan -j "$JOBS" --output-on-failure --timeout 600 \
      -L 'wf_tsan'
fi

if [ "${WF_SKIP_FUZZ:-0}" != 1 ]; then
  step "fuzz targets"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_BUILD_FUZZ=ON \
        -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF -DWF_BUILD_PROGRAMS=OFF >/dev/null
  cmake --build build/fuzz -j "$JOBS" --target wf_fuzz_all
  seconds=${WF_FUZZ_SECONDS:-20}
  mapfile -t targets < <(grep -v '^$' build/fuzz/fuzz-targets.txt || true)
  pids=(); names=()
  for t in "${targets[@]}"; do
    exe=$(find build/fuzz/fuzz -type f -name "$t" -perm -u+x | head -n1)
    corpus="build/fuzz/corpus/$t"; mkdir -p "$corpus"
    seeds="$ROOT/fuzz/seeds/$t"
    args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
    "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${args[@]}" >"build/fuzz/$t.log" 2>&1 &
    pids+=($!); names+=("$t")
  done
  failed=0
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "fuzz ${names[$i]}: ok ($(grep -o 'Done [0-9]* runs' "build/fuzz/${names[$i]}.log" | tail -n1))"
    else
      echo "fuzz ${names[$i]}: FAILED"; tail -n 60 "build/fuzz/${names[$i]}.log"; failed=1
    fi
  done
  [ "$failed" = 0 ]
fi

step "all passed"
echo "tests: $PASSED passed, $FAILED failed"
