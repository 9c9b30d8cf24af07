#!/usr/bin/env bash
# The duplicate search against jdupes on one generated corpus, warm cache.
#
#   bench/dups/compare-jdupes.sh BUILD_DIR [WORK_DIR] [RUNS]
#
# Builds (once) a corpus of 30,000 files in 1,500 folders, about 300 MB, a third of them
# copies of other files (folvane-gentree --content --dups 33), checks that both tools find
# exactly the same groups (empty files left out by both), then times both. The runs take
# turns (jdupes, folvane, jdupes ...) so that a change in the machine's load meets both;
# the medians of wall, user and system time are printed. Needs jdupes
# (scripts/install-deps.sh --bench).
set -euo pipefail

build=${1:?usage: compare-jdupes.sh BUILD_DIR [WORK_DIR] [RUNS]}
work=${2:-/tmp/folvane-dups-bench}
runs=${3:-10}
gentree=$build/bench/engine/folvane-gentree
search=$build/bench/dups/folvane-dups-search
corpus=$work/corpus

command -v jdupes >/dev/null || { echo "jdupes is missing: scripts/install-deps.sh --bench" >&2; exit 1; }
mkdir -p "$work"
if [[ ! -d $corpus ]]; then
  "$gentree" "$corpus" --folders 1500 --files 30000 --content --dups 33 --max-size 131072 --seed 7
fi

# Both list groups as one path per line with a blank line after each group. Each path is
# tagged with the smallest path of its group, so two listings hold the same groups exactly
# when their sorted tagged lines are equal.
normalise() {
  awk -v RS= -F'\n' '{ m = $1; for (i = 2; i <= NF; i++) if ($i < m) m = $i
                        for (i = 1; i <= NF; i++) print m "\t" $i }' "$1" | LC_ALL=C sort
}
jdupes -r -q "$corpus" > "$work/jdupes.txt"
"$search" --print "$corpus" > "$work/folvane.txt"
if diff <(normalise "$work/jdupes.txt") <(normalise "$work/folvane.txt") > "$work/groups.diff"; then
  echo "groups: identical ($(normalise "$work/folvane.txt" | cut -f1 | uniq | wc -l) groups," \
       "$(grep -c . "$work/folvane.txt") files)"
else
  echo "groups differ, see $work/groups.diff" >&2
  exit 1
fi

# One timed run: "wall user system" in seconds.
timed() {
  local TIMEFORMAT="%R %U %S"
  { time "$@" > /dev/null 2>&1; } 2>&1
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "machine load before timing: $(cut -d' ' -f1-3 /proc/loadavg)"
timed jdupes -r -q "$corpus" > /dev/null   # warm the cache
timed "$search" "$corpus" > /dev/null
: > "$work/jdupes.times"
: > "$work/folvane.times"
for ((i = 0; i < runs; i++)); do
  timed jdupes -r -q "$corpus" >> "$work/jdupes.times"
  timed "$search" "$corpus" >> "$work/folvane.times"
done
echo "machine load after timing:  $(cut -d' ' -f1-3 /proc/loadavg)"
for tool in jdupes folvane; do
  printf '%-8s median of %d runs: wall %s s, user %s s, system %s s\n' "$tool" "$runs" \
    "$(cut -d' ' -f1 "$work/$tool.times" | median)" "$(cut -d' ' -f2 "$work/$tool.times" | median)" \
    "$(cut -d' ' -f3 "$work/$tool.times" | median)"
done
jd=$(cut -d' ' -f1 "$work/jdupes.times" | median)
fv=$(cut -d' ' -f1 "$work/folvane.times" | median)
awk -v j="$jd" -v f="$fv" 'BEGIN { printf "folvane / jdupes wall time: %.2f\n", f / j }'
