#!/bin/sh
# Whole-run figures of the largest study (bench/largest_study.sh):
#   - a 1,000,000-point scan: wall time (median of 5), beside the time of
#     copying its results file to a new file with cat (the cost of the output
#     alone) and the Fortran scan peer doing the same scan, all in the same
#     rounds; the same run on 2 processors (taskset) against the peer;
#   - peak memory at 1,000,000 and 10,000,000 points;
#   - start-up: a data file holding only a heading record, mean of 100 runs;
#   - korvant-plot on the results of the 1,000,000- and 10,000,000-point
#     scans: wall time and peak memory from /usr/bin/time -v, picture size.
# Usage: scan.sh KORVANT MEASURE WORKDIR [KORVANT_PLOT]
#   KORVANT  the korvant program; MEASURE  bench/measure.cc built;
#   WORKDIR  a folder for the studies and their outputs (emptied first);
#   KORVANT_PLOT  the korvant-plot program (its figures are left out without
#   it, or without /usr/bin/time).
# korvant uses KORVANT_THREADS threads when it is set, else one per processor.
# The peer is bench/fs_scan.f90, built here with gfortran -O2. Without
# gfortran the comparison is skipped, without taskset the 2-processor run,
# without hyperfine the start-up figure; the script then still exits 0.
set -eu

korvant=$(realpath "${1:?usage: scan.sh KORVANT MEASURE WORKDIR}")
measure=$(realpath "${2:?usage: scan.sh KORVANT MEASURE WORKDIR}")
work=${3:?usage: scan.sh KORVANT MEASURE WORKDIR}
plot=""
if [ -n "${4:-}" ]; then plot=$(realpath "$4"); fi
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
cd "$work"

rounds=5
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
  ok = (op == "<" ? v < t : op == "<=" ? v <= t : v >= t)
  printf "target %s %s: %s", op, t, ok ? "met" : "NOT MET" }'; }

# korvant on study NAME (data NAME.dat) with the results to RESULTS; prints
# "SECONDS PEAK_KB". Old outputs go first, so that every run creates its files.
# Further arguments go in front of korvant (taskset).
run_korvant() {
  name=$1
  results=$2
  shift 2
  rm -f "$name.res" "$name.lst"
  printf '%s.dat\n%s\n%s.lst\n1\n' "$name" "$results" "$name" > "$name.answers"
  "$measure" "$name.answers" /dev/null "$@" "$korvant"
}

# The threads korvant's scan uses: as the program chooses them.
cores=$(getconf _NPROCESSORS_ONLN)
usable=$(nproc)
threads=${KORVANT_THREADS:-$usable}
case $threads in '' | *[!0-9]* | 0) threads=$usable ;; esac
[ "$threads" -gt 64 ] && threads=$usable
[ "$threads" -gt 64 ] && threads=64
memory_kb=$((8192 + 1024 * threads))
echo "== Whole runs of the largest study (20 branches, every fourth damped, 20 harmonics)"
echo "machine: $cores processors ($usable usable), load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown); korvant's scan: $threads threads"
"$here/largest_study.sh" 1000000 > scan1m.dat

peer=""
if ! command -v gfortran > /dev/null 2>&1; then
  echo "gfortran not found: the comparison with the Fortran scan peer is skipped"
else
  gfortran -O2 -o fs_scan "$here/fs_scan.f90"
  peer=./fs_scan
fi
two=""
if command -v taskset > /dev/null 2>&1 && [ "$usable" -ge 2 ] && taskset -c 0,1 true 2> /dev/null; then
  two="taskset -c 0,1"
else
  echo "taskset not found (or fewer than 2 processors usable): the 2-processor run is skipped"
fi

# The kinds of run take turns, so that a slow spell of the machine falls on
# all of them alike.
: > korvant.times
: > cat.times
: > peer.times
: > nul.times
: > two.times
round=0
while [ "$round" -lt "$rounds" ]; do
  round=$((round + 1))
  run_korvant scan1m scan1m.res >> korvant.times
  results_bytes=$(wc -c < scan1m.res)
  rm -f copy.res
  "$measure" scan1m.res copy.res cat >> cat.times
  if [ -n "$peer" ]; then
    rm -f peer.out
    "$measure" /dev/null peer.out "$peer" 1000000 >> peer.times
  fi
  run_korvant scan1m NUL >> nul.times
  # shellcheck disable=SC2086
  [ -n "$two" ] && run_korvant scan1m scan1m.res $two >> two.times
done
cmp -s scan1m.res copy.res || { echo "the copy differs from the results file" >&2; exit 1; }
k_time=$(cut -d' ' -f1 korvant.times | median)
c_time=$(cut -d' ' -f1 cat.times | median)
k_peak=$(cut -d' ' -f2 korvant.times nul.times | sort -n | tail -1)
printf '1,000,000 points, results on disk (%s bytes): %.3f s (median of %s)\n' \
  "$results_bytes" "$k_time" "$rounds"
printf 'cat of those results to a new file: %.3f s\n' "$c_time"
r=$(ratio "$k_time" "$c_time")
echo "  korvant / cat: $r  $(verdict "$r" "<=" 3)"
if [ -n "$peer" ]; then
  p_time=$(cut -d' ' -f1 peer.times | median)
  p_peak=$(cut -d' ' -f2 peer.times | sort -n | tail -1)
  r=$(ratio "$p_time" "$k_time")
  printf 'Fortran peer, same scan (fs_scan 1000000 > file): %.3f s, peak memory %s kB\n' \
    "$p_time" "$p_peak"
  echo "  peer / korvant: $r  $(verdict "$r" ">=" 20)"
fi
if [ -n "$two" ]; then
  t_time=$(cut -d' ' -f1 two.times | median)
  printf 'on 2 processors (%s; korvant: %s threads): %.3f s\n' "$two" "${KORVANT_THREADS:-2}" \
    "$t_time"
  if [ -n "$peer" ]; then
    r=$(ratio "$p_time" "$t_time")
    echo "  peer / korvant: $r  $(verdict "$r" ">=" 8)"
  fi
fi
n_time=$(cut -d' ' -f1 nul.times | median)
printf '1,000,000 points, results to NUL (computed and formatted, not stored): %.3f s\n' "$n_time"
echo "  peak memory: $k_peak kB  $(verdict "$k_peak" "<" "$memory_kb") (8 MB + 1 MB per thread)"
rm -f scan1m.lst copy.res peer.out
run_korvant scan1m scan1m.res > /dev/null

"$here/largest_study.sh" 10000000 > scan10m.dat
set -- $(run_korvant scan10m scan10m.res)
printf '10,000,000 points, results on disk: %.3f s, peak memory %s kB  %s\n' \
  "$1" "$2" "$(verdict "$2" "<" "$memory_kb")"
rm -f scan10m.lst

# korvant-plot RESULTS under /usr/bin/time -v: prints "SECONDS PEAK_KB".
run_plot() {
  /usr/bin/time -v -o plot.time "$plot" "$1" -o "$2" > /dev/null
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                                          for (i = 1; i <= n; ++i) s = s * 60 + t[i]; e = s }
             /Maximum resident set size/ { m = $2 }
             END { printf "%.3f %d\n", e, m }' plot.time
}
if [ -z "$plot" ]; then
  echo "korvant-plot not given: its figures are skipped"
elif [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time not found: the korvant-plot figures are skipped"
else
  echo "== korvant-plot on the results of the largest study"
  for points in 1m 10m; do
    label=$([ "$points" = 1m ] && echo 1,000,000 || echo 10,000,000)
    set -- $(run_plot scan$points.res scan$points.svg)
    eval "plot_time_$points=$1"
    eval "plot_bytes_$points=$(wc -c < scan$points.res)"
    svg_bytes=$(wc -c < scan$points.svg)
    printf '%s points (%s bytes of results): %.3f s, peak memory %s kB  %s; picture %s bytes  %s\n' \
      "$label" "$(wc -c < scan$points.res)" "$1" "$2" "$(verdict "$2" "<" 32768)" \
      "$svg_bytes" "$(verdict "$svg_bytes" "<" 1000000)"
  done
  # Linear time: the time per byte of the larger file over that of the smaller.
  r=$(awk -v a="$plot_time_10m" -v b="$plot_bytes_10m" -v c="$plot_time_1m" -v d="$plot_bytes_1m" \
    'BEGIN { printf "%.2f", (a / b) / (c / d) }')
  echo "  time per byte, 10,000,000 points over 1,000,000: $r  $(verdict "$r" "<" 1.5)"
fi
rm -f scan1m.res scan10m.res scan1m.svg scan10m.svg

echo "== Start-up: a data file holding only a heading record"
head -n 1 scan1m.dat > heading.dat
printf 'heading.dat\nheading.res\nheading.lst\n1\n' > heading.answers
if ! command -v hyperfine > /dev/null 2>&1; then
  echo "hyperfine not found: the start-up figure is skipped"
else
  # hyperfine 1.16 and later feed the answers without a shell; older ones
  # run one and subtract its own start-up from every figure.
  # Its warnings about short commands are expected here; they are shown only
  # when the run fails.
  if hyperfine --help | grep -q -- '--input'; then
    set -- -N --input heading.answers --output null "$korvant"
  else
    set -- "$korvant < heading.answers > /dev/null"
  fi
  if ! hyperfine --warmup 10 --runs 100 --export-json startup.json "$@" > /dev/null 2> hyperfine.err; then
    cat hyperfine.err >&2
    exit 1
  fi
  mean_ms=$(awk -F: '/"mean"/ { gsub(/[ ,]/, "", $2); printf "%.3f", $2 * 1000; exit }' startup.json)
  echo "mean of 100 runs: $mean_ms ms  $(verdict "$mean_ms" "<" 2)"
fi
