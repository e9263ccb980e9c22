#!/usr/bin/env bash
# Keeps the reproducers of what fuzz_play_windows found (wf-fuzz-seeds writes them with the target's other
# seeds, named found_*) in fuzz/seeds/fuzz_play_windows, so they stay seeds of the target.
#   bash fuzz/seeds/make-play-windows-seeds.sh <path to wf-fuzz-seeds>
set -euo pipefail
tool=${1:?path to wf-fuzz-seeds}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$scratch"
rm -rf "$here/fuzz_play_windows"
mkdir -p "$here/fuzz_play_windows"
cp "$scratch"/fuzz_play_windows/found_* "$here/fuzz_play_windows/"
