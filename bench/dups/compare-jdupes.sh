#!/usr/bin/env bash
# The duplicate search against jdupes on one generated corpus, warm cache.
#
#   bench/dups/compare-jdupes.sh BUILD_DIR [WORK_DIR] [RUNS]
#
# Builds (once) a corpus of 30,000 files in 1,500 folders, about 300 MB, a third of them
# copies of other files (folvane-gentree --content --dups 33), checks that both tools find
# exactly the same groups (empty files left out by both), then times both with hyperfine.
# Needs jdupes and hyperfine (scripts/install-deps.sh --bench).
set -euo pipefail

build=${1:?usage: compare-jdupes.sh BUILD_DIR [WORK_DIR] [RUNS]}
work=${2:-/tmp/folvane-dups-bench}
runs=${3:-10}
gentree=$build/bench/engine/folvane-gentree
search=$build/bench/dups/folvane-dups-search
corpus=$work/corpus

for tool in jdupes hyperfine; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --bench" >&2; exit 1; }
done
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

echo "machine load before timing: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" \
  "jdupes -r -q $corpus" "$search $corpus"
