#!/usr/bin/env bash
# Regenerates the seeds of fuzz_ui_layout with uif-fixture.
#   bash fuzz/seeds/make-ui-seeds.sh <path to uif-fixture>
set -euo pipefail
tool=${1:?path to uif-fixture}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/fuzz_ui_layout"
"$tool" "$here/fuzz_ui_layout"
