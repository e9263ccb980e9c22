#!/usr/bin/env bash
# Runs one fuzz target of a fuzz build for a fixed time, with the libFuzzer options the build lists for it
# in fuzz-targets.txt (-max_len for large inputs), on its corpus (<build>/corpus/<target>), the committed
# seeds (fuzz/seeds/<target>) and the seeds our writers make (<build>/seeds/<target>, written by
# wf-fuzz-seeds when missing). A sanitizer report, crash, leak, time-out or memory blow-up stops the
# target: its reproducer is kept in <build>/artifacts/<target>/ and the status is non-zero. The output
# goes to <build>/<target>.log.
#   scripts/fuzz.sh <target> [seconds (20)] [build folder (build/fuzz)]
# Build first: CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DWF_BUILD_FUZZ=ON ... (see test.sh),
# cmake --build build/fuzz --target wf_fuzz_all.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh <target> [seconds] [build folder]}
seconds=${2:-20}
build=$(cd "${3:-$ROOT/build/fuzz}" && pwd) # absolute: a target may change its working directory

options=$(awk -v t="$target" '$1 == t { $1 = ""; print; found = 1 } END { exit !found }' "$build/fuzz-targets.txt") || {
  echo "fuzz $target: not a target of $build" >&2; exit 2; }
exe=$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n1)
[ -n "$exe" ] || { echo "fuzz $target: no program in $build/fuzz" >&2; exit 2; }
if [ ! -d "$build/seeds" ] && [ -x "$build/wf-fuzz-seeds" ]; then
  "$build/wf-fuzz-seeds" "$build/seeds"
fi

corpus="$build/corpus/$target" artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
inputs=("$corpus")
for seeds in "$ROOT/fuzz/seeds/$target" "$build/seeds/$target"; do
  [ -d "$seeds" ] && inputs+=("$seeds")
done
# shellcheck disable=SC2086 # the options are separate words
UBSAN_OPTIONS=print_stacktrace=1 "$exe" $options -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$artifacts/" "${inputs[@]}" >"$build/$target.log" 2>&1
