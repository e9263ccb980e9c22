#!/usr/bin/env bash
# Regenerates the seeds of fuzz_characters with wf-character-seeds.
#   bash fuzz/seeds/make-character-seeds.sh <path to wf-character-seeds>
set -euo pipefail
tool=${1:?path to wf-character-seeds}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/fuzz_characters"
"$tool" "$here/fuzz_characters"
