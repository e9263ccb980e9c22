#!/usr/bin/env bash
# Regenerates the seeds of fuzz_ini with wf-fixture (wf-fuzz-seeds writes those of fuzz_table_load).
#   bash fuzz/seeds/make-table-ini-seeds.sh <path to wf-fixture>
set -euo pipefail
tool=${1:?path to wf-fixture}
here=$(cd "$(dirname "$0")" && pwd)
ini="$here/fuzz_ini"
mkdir -p "$ini"

"$tool" ini "$ini/option.ini" "[Texture]" "LOD_Chr=1" "[ViewPort]" "Width = 1024 " "Height=768" \
  "junk" "Skipped=1" "[Sound]" "Bgm=-5x" "[a]b]" "k=abc"
