#!/bin/sh
# Prints the largest study korvant takes: 20 filter branches (C = 5+j uF,
# tuned at 4+0.5j, RS left to its default, every fourth damped by 50 ohm),
# a 10 MW / 5 Mvar load, a 500 MVA network of X/R 10 at 13.2 kV and 50 Hz,
# a scan of POINTS points from order 0.5 over 50 orders, and 20 harmonic
# currents. The same bank as the Fortran scan peer, so both do equal work.
# Usage: largest_study.sh POINTS > study.dat
set -eu
points=${1:?usage: largest_study.sh POINTS}
awk -v n="$points" 'BEGIN {
  printf "%-30s%-10s%-30s%-10s\n", "LARGEST STUDY 13.2 KV", "BENCH", "20 BRANCHES, 20 HARMONICS", "SCAN"
  printf "1 Benchmark study: %d scan points.\n", n
  print " (end of notes)"
  print "* C uF, L mH, N, RS ohm, RP ohm"
  for (j = 1; j <= 20; j++) printf "%d 0 %g 0 %d\n", 5 + j, 4 + 0.5 * j, (j % 4 == 0 ? 50 : 0)
  print "10 5"
  print "500 10 13.2 50"
  printf "0.5 %.9g %d\n", 50 / n, n
  for (k = 1; k <= 10; k++) {
    printf "%d %g\n", 6 * k - 1, 400 / (6 * k - 1)
    printf "%d %g\n", 6 * k + 1, 400 / (6 * k + 1)
  }
}'
