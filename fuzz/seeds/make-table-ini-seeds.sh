#!/usr/bin/env bash
# Regenerates the seeds of fuzz_table_load and fuzz_ini with wf-fixture.
#   bash fuzz/seeds/make-table-ini-seeds.sh <path to wf-fixture>
set -euo pipefail
tool=${1:?path to wf-fixture}
here=$(cd "$(dirname "$0")" && pwd)
tables="$here/fuzz_table_load"
ini="$here/fuzz_ini"
mkdir -p "$tables" "$ini"

# Unscrambled tables, as the loader parses them: one per record kind the target loads.
printf 'columns 6 7\nrow 1 "Level {}"\nrow 2 ""\nrow 1 "dup"\n' | "$tool" table - "$tables/texts.bin" --plain
printf 'columns 6 7 7 5 2\nrow 100 "fx\\\\a.fxb" "name" -1 3\n' | "$tool" table - "$tables/fx.bin" --plain
printf 'columns 6 5 5 5 5 5 5\nrow 9 1 2 3 4 5 -6\nrow 10 0 0 0 0 0 0\n' | "$tool" table - "$tables/skill3.bin" --plain
{
  printf 'columns 6 2 7 7 5 2 5 5 5 5 2 2 2 2 2 4 4 4 4 4 5 5 4 2 5 5 2 2 2 2 2 2 2 2 2 2 2\n'
  printf 'row 1000 3 "Sword" "A sword" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33\n'
} | "$tool" table - "$tables/items.bin" --plain

"$tool" ini "$ini/option.ini" "[Texture]" "LOD_Chr=1" "[ViewPort]" "Width = 1024 " "Height=768" \
  "junk" "Skipped=1" "[Sound]" "Bgm=-5x" "[a]b]" "k=abc"
