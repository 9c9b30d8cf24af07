#!/usr/bin/env bash
# Side-by-side scan timings on one tree, warm cache: the reference walker (the machine's
# floor), our scan in both processing modes (statistics level 1) and du -s. Every tool runs
# RUNS times, interleaved, so a busy moment of the machine hits all of them alike; the
# minimum and the median wall time of each are printed, with the least processor time
# (user + system, less sensitive to other load than the wall time) and the peak memory.
#   bench/engine/compare-scan.sh TREE [RUNS] [BUILD_DIR]
#
# Make a tree with the generator first, e.g.
#   build/bench/engine/folvane-gentree /tmp/tree --folders 30000 --files 300000 --seed 42
set -euo pipefail
tree=${1:?usage: compare-scan.sh TREE [RUNS] [BUILD_DIR]}
runs=${2:-7}
bin=${3:-$(dirname "$0")/../../build}/bench/engine
results=$(mktemp)
trap 'rm -f "$results"' EXIT

measure() {  # name command...
  local name=$1
  shift
  /usr/bin/time -f "$name %e %M %U %S" -a -o "$results" "$@" >/dev/null
}

"$bin/folvane-refwalk" "$tree" >/dev/null  # warm the caches
for ((i = 0; i < runs; i++)); do
  measure refwalk "$bin/folvane-refwalk" "$tree"
  measure full-load "$bin/folvane-scanbench" "$tree" --mode full --stats 1
  measure background "$bin/folvane-scanbench" "$tree" --mode background --stats 1
  measure du du -s "$tree"
done

printf '%-12s %8s %8s %8s %10s %8s %8s\n' tool min-s median-s cpu-s peak-MiB "÷floor" "cpu÷floor"
floor=$(awk '$1 == "refwalk" {print $2}' "$results" | sort -n | head -1)
floorCpu=$(awk '$1 == "refwalk" {print $4 + $5}' "$results" | sort -n | head -1)
for name in refwalk full-load background du; do
  awk -v n="$name" '$1 == n {print $2, $3, $4 + $5}' "$results" | sort -n |
    awk -v n="$name" -v floor="$floor" -v floorCpu="$floorCpu" '
      {t[NR] = $1; if ($2 > m) m = $2; if (NR == 1 || $3 < c) c = $3}
      END {printf "%-12s %8.3f %8.3f %8.2f %10.1f %8.2f %8.2f\n", n, t[1], t[int((NR + 1) / 2)], c, m / 1024,
                  t[1] / floor, c / floorCpu}'
done
