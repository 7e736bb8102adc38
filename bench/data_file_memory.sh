#!/bin/sh
# Peak memory of korvant on data files that hold no usable line ends, each of
# 2,000,000,000 bytes and made one at a time: the bytes of an archive picked
# by mistake (no line end at all), a number of 2,000,000,000 digits inside a
# record, and a record whose values stand 2,000,000,000 blanks apart. Each run
# is timed beside cat of the same file (the cost of reading it alone).
# Usage: data_file_memory.sh KORVANT MEASURE WORKDIR
#   KORVANT  the korvant program; MEASURE  bench/measure.cc built;
#   WORKDIR  a folder for the files (emptied first, removed at the end).
set -eu

korvant=$(realpath "${1:?usage: data_file_memory.sh KORVANT MEASURE WORKDIR}")
measure=$(realpath "${2:?usage: data_file_memory.sh KORVANT MEASURE WORKDIR}")
work=${3:?usage: data_file_memory.sh KORVANT MEASURE WORKDIR}
here=$(cd "$(dirname "$0")" && pwd)
study="$here/../tests/data/reliability/study.dat"
bytes=2000000000

rm -rf "$work"
mkdir -p "$work"
cd "$work"
trap 'cd / && rm -rf "$work"' EXIT

filled() { head -c "$bytes" /dev/zero | tr '\0' "$1"; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { printf "target < %s: %s", t, v < t ? "met" : "NOT MET" }'; }

# korvant on big.dat; prints its "SECONDS PEAK_KB" and cat's seconds.
run() {
  printf 'big.dat\nbig.res\nbig.lst\n2\n' > big.answers
  set -- $("$measure" big.answers /dev/null "$korvant" 2> big.err || true)
  cat_seconds=$("$measure" big.dat /dev/null cat | cut -d' ' -f1)
  printf '%-52s %6.2f s (cat %5.2f s), peak memory %5s kB  %s\n' "$label" "$1" "$cat_seconds" \
    "$2" "$(verdict "$2" 8192)"
  rm -f big.dat big.res big.lst
}

echo "== korvant on 2,000,000,000-byte data files without usable line ends"
label="no line end at all"
filled x > big.dat
run
label="a number of 2,000,000,000 digits in a branch record"
{ head -n 4 "$study"; filled 1; } > big.dat
run
label="values 2,000,000,000 blanks apart in a branch record"
{ head -n 7 "$study"; printf '10 28.145'; filled ' '; printf ' 0 0 0\n'; tail -n +9 "$study"; } > big.dat
run
