#!/bin/sh
# Peak memory of korvant-export on results files of millions of rows: the
# 3,000,000-point scan that korvant writes for a study with nothing connected
# (every Z field asterisks), the same file from a pipe, and a file of
# 2,000,000 note lines before its tables. Each run is timed beside cat of
# the same file (the cost of reading it alone).
# Usage: export_memory.sh KORVANT EXPORT MEASURE WORKDIR
#   KORVANT, EXPORT  the programs; MEASURE  bench/measure.cc built;
#   WORKDIR  a folder for the files (emptied first, removed at the end).
set -eu

usage="usage: export_memory.sh KORVANT EXPORT MEASURE WORKDIR"
korvant=$(realpath "${1:?$usage}")
export_program=$(realpath "${2:?$usage}")
measure=$(realpath "${3:?$usage}")
work=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
cd "$work"
trap 'cd / && rm -rf "$work"' EXIT

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { printf "target < %s: %s", t, v < t ? "met" : "NOT MET" }'; }

# korvant-export on FILE with ARGS, FILE given as its name or, with PIPED
# set, through a pipe; prints seconds and peak kB.
run() {
  label=$1 file=$2
  shift 2
  if [ -n "${PIPED:-}" ]; then
    set -- $(cat "$file" | "$measure" /dev/stdin /dev/null "$export_program" /dev/stdin "$@")
  else
    set -- $("$measure" /dev/null /dev/null "$export_program" "$file" "$@")
  fi
  cat_seconds=$("$measure" "$file" /dev/null cat | cut -d' ' -f1)
  printf '%-36s %6.2f s (cat %5.2f s), peak memory %6s kB  %s\n' "$label" "$1" "$cat_seconds" \
    "$2" "$(verdict "$2" 16384)"
}

cat > empty.dat <<'STUDY'
EMPTY BUS                     T-0       NOTHING CONNECTED             X
1 No branch, no load, no network: the scan sees nothing.

0, 0, 0, 0, 0
0, 0
0, 0, 13.8, 60
0, 0.0001, 3000000
5, 10
-1, 0
STUDY
printf 'empty.dat\nempty.res\nempty.lst\n0\n' > empty.answers
"$korvant" < empty.answers > /dev/null

echo "== korvant-export on results files of millions of rows"
run "3,000,000 FS rows of asterisks" empty.res -o empty.xlsx
PIPED=1 run "the same from a pipe" empty.res -o piped.xlsx
rm -f empty.xlsx piped.xlsx
awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "  A note of the study, number %09d.\r\n", i }' \
  > notes.res
cat "$here/../tests/data/export/oversized.res" >> notes.res
run "2,000,000 note lines" notes.res -o notes.xlsx
