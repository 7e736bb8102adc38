#!/bin/sh
# Figures of the korvant-duty envelope, each beside its baseline from the
# same rounds:
#   - 10,000 Monte Carlo cases of examples/plant13 in-process on every core
#     against the same cases run as 10,000 korvant processes under GNU
#     parallel on the same cores (each case's data file from --cases);
#   - the in-process run on every core against one thread, and beside it
#     the same cases as one --shard process per core started at once, which
#     share nothing: what this machine gives these cases on all its cores
#     when no thread waits for another; and one of those shards alone, which
#     shows how much slower a process runs while every core is busy;
#   - the same at 100,009 cases (one round each), and the peak memory of
#     that run on every core.
# Usage: duty_envelope.sh KORVANT_DUTY KORVANT MEASURE EXAMPLES WORKDIR
# Without GNU parallel the process comparison is skipped; the script then
# still exits 0.
set -eu

duty=$(realpath "${1:?usage: duty_envelope.sh KORVANT_DUTY KORVANT MEASURE EXAMPLES WORKDIR}")
korvant=$(realpath "${2:?usage}")
measure=$(realpath "${3:?usage}")
examples=$(realpath "${4:?usage}")
work=${5:?usage}

rm -rf "$work"
mkdir -p "$work"
cd "$work"
cp "$examples/plant13.dat" .

rounds=3         # of the GNU parallel comparison, which takes a while
thread_rounds=11 # of the runs in-process and as shards, each well under a second
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
  ok = (op == "<" ? v < t : v >= t)
  printf "target %s %s: %s", op, t, ok ? "met" : "NOT MET" }'; }

# Ratings of plant13 with SAMPLES Monte Carlo samples and no corners.
ratings() {
  sed -n '1,/^\[envelope\]/p' "$examples/plant13-envelope.toml" | sed '$d' > "$2"
  printf '[envelope]\ncapacitance_percent = [0, 10]\ninductance_percent = [-3, 3]\n' >> "$2"
  printf 'frequency_hz = [-0.5, 0.5]\nmonte_carlo = %s\nseed = 1\n' "$1" >> "$2"
}
ratings 10000 mc10k.toml
ratings 100000 mc100k.toml
cores=$(nproc)

# korvant-duty on RATINGS with THREADS threads: "SECONDS PEAK_KB".
run_duty() {
  rm -f run.case-duty.csv run.cases.csv run.envelope.csv run.band.csv run.verdict.csv
  "$measure" /dev/null /dev/null "$duty" plant13.dat "$1" -o "run.duty.csv" -j "$2" || [ $? -eq 3 ]
}

"$duty" plant13.dat mc10k.toml -o cases.duty.csv --cases cases > /dev/null || true
cases=$(ls cases | wc -l)
have_parallel=no
command -v parallel > /dev/null 2>&1 && have_parallel=yes

# korvant on every case file under GNU parallel, one job of one thread per
# core; the names
# stay short (korvant takes 36 characters), so each runs inside cases/.
run_processes() {
  start=$(date +%s.%N)
  (cd cases && ls -- *.dat | parallel -j "$cores" --will-cite \
    "printf '%s\n%s\nNUL\n0\n' {} {.}.res | KORVANT_THREADS=1 '$korvant' > /dev/null")
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

# The first COUNT of the --shard K/CORES processes of korvant-duty, each on
# one thread with its share of the cases, all started at once: "SECONDS".
# All of them give what the machine gives on every core with nothing shared;
# one of them, what it gives a process while the other cores are idle.
run_shards() {
  rm -rf shards
  mkdir shards
  "$measure" /dev/null /dev/null sh -c '
    k=0
    while [ $k -lt "$3" ]; do
      "$1" plant13.dat mc10k.toml -o shards/run.duty.csv -j 1 --shard "$k/$2" > /dev/null &
      k=$((k + 1))
    done
    wait' sh "$duty" "$cores" "$1" | awk '{ print $1 }'
}

: > all.txt; : > one.txt; : > shards.txt; : > shard.txt; : > procs.txt
i=0
while [ $i -lt $thread_rounds ]; do
  run_duty mc10k.toml "$cores" | awk '{ print $1 }' >> all.txt
  run_duty mc10k.toml 1 | awk '{ print $1 }' >> one.txt
  run_shards "$cores" >> shards.txt
  run_shards 1 >> shard.txt
  if [ $i -lt $rounds ] && [ $have_parallel = yes ]; then run_processes >> procs.txt; fi
  i=$((i + 1))
done
all=$(median < all.txt)
one=$(median < one.txt)
shards=$(median < shards.txt)
shard=$(median < shard.txt)

load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')
echo "korvant-duty envelope, $cases cases of plant13 (median of $thread_rounds rounds, of $rounds" \
  "with GNU parallel; $cores cores; load average $load when done: other work shares the cores)"
printf '  in-process, %d threads   %8.3f s\n' "$cores" "$all"
printf '  in-process, 1 thread     %8.3f s   all cores %sx faster; %s\n' "$one" \
  "$(ratio "$one" "$all")" "$(verdict "$(ratio "$one" "$all")" '>=' \
  "$(awk -v c="$cores" 'BEGIN { printf "%.1f", 0.6 * c }')")"
printf '  %d shard processes at once  %8.3f s   1 thread %sx slower: all cores, nothing shared\n' \
  "$cores" "$shards" "$(ratio "$one" "$shards")"
printf '  one of those shards alone  %8.3f s   at once they take %sx as long\n' \
  "$shard" "$(ratio "$shards" "$shard")"
if [ $have_parallel = yes ]; then
  procs=$(median < procs.txt)
  printf '  %d korvant processes, GNU parallel -j %d  %8.3f s   in-process %sx faster; %s\n' \
    "$cases" "$cores" "$procs" "$(ratio "$procs" "$all")" \
    "$(verdict "$(ratio "$procs" "$all")" '>=' 5)"
else
  echo "  GNU parallel not found: the comparison with korvant processes is skipped"
fi

big=$(run_duty mc100k.toml "$cores")
big_one=$(run_duty mc100k.toml 1 | awk '{ print $1 }')
big_all=$(echo "$big" | awk '{ print $1 }')
peak=$(echo "$big" | awk '{ printf "%.1f", $2 / 1024 }')
printf '  100,009 cases: %d threads %.3f s, 1 thread %.3f s   all cores %sx faster\n' \
  "$cores" "$big_all" "$big_one" "$(ratio "$big_one" "$big_all")"
printf '  peak memory at 100,009 cases  %s MB; %s\n' "$peak" "$(verdict "$peak" '<' 64)"
