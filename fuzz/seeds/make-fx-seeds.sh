#!/usr/bin/env bash
# Regenerates the seeds of fuzz_fx_loaders with wf-fx-seeds.
#   bash fuzz/seeds/make-fx-seeds.sh <path to wf-fx-seeds>
set -euo pipefail
tool=${1:?path to wf-fx-seeds}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/fuzz_fx_loaders"
"$tool" "$here/fuzz_fx_loaders"
