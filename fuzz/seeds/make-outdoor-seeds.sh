#!/usr/bin/env bash
# Regenerates the seeds of fuzz_terrain_load, fuzz_lightmap_load and fuzz_sky_load with wf-outdoor-seeds.
#   bash fuzz/seeds/make-outdoor-seeds.sh <path to wf-outdoor-seeds>
set -euo pipefail
tool=${1:?path to wf-outdoor-seeds}
here=$(cd "$(dirname "$0")" && pwd)
"$tool" "$here"
