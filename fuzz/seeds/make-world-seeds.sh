#!/usr/bin/env bash
# Regenerates the seeds of fuzz_world with wf-world-seeds.
#   bash fuzz/seeds/make-world-seeds.sh <path to wf-world-seeds>
set -euo pipefail
tool=${1:?path to wf-world-seeds}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$here/fuzz_world"
mkdir -p "$here/fuzz_world"
"$tool" "$here/fuzz_world"
