#!/usr/bin/env bash
# Regenerates the seeds of fuzz_meshes with wf-mesh-seeds.
#   bash fuzz/seeds/make-mesh-seeds.sh <path to wf-mesh-seeds>
set -euo pipefail
tool=${1:?path to wf-mesh-seeds}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/fuzz_meshes"
"$tool" "$here/fuzz_meshes"
