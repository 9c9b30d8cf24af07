#!/usr/bin/env bash
# Checks the layer order of the source folders: a file includes headers only from its own
# folder and the folders below it, and Qt only where widgets live. Prints every offending
# include line and exits 1 when there is one.
#   scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first; a folder may include the folders listed before it. Peers on one line (the
# same rank) may not include each other.
ranks=(
  "resources"
  "core"
  "platform"
  "model"
  "stats"
  "engine"
  "history"
  "report"
  "compare dups"
  "preview/readers"
  "ui/export ui/treemap"
  "ui"
  "ui/lists"
  "ui/charts"
  "ui/dialogs"
  "preview"
  "views"
  "app"
)
# folvane-cli sits on the engine layers, the export writers and the treemap, without widgets.
cli_allowed="resources core platform model stats engine history report compare dups preview/readers ui/export ui/treemap cli"
# Folders whose files may include Qt headers.
qt_folders="ui ui/lists ui/charts ui/dialogs preview views app"

declare -A rank_of
for i in "${!ranks[@]}"; do
  for folder in ${ranks[$i]}; do rank_of[$folder]=$i; done
done

# The layer folder of a path: the longest folder of the table that prefixes it.
folder_of() {
  local path=$1 best=""
  for folder in "${!rank_of[@]}" cli; do
    if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  printf '%s' "$best"
}

failures=0
report() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  own=$(folder_of "$file")
  [[ -z $own ]] && continue
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|qt[a-z]*/)[^\>]*\> ]]; then
      if [[ " $qt_folders " != *" $own "* ]]; then report "$file" "Qt header outside the widget layers: $line"; fi
      continue
    fi
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    [[ $target != */* ]] && continue  # a header beside the file
    theirs=$(folder_of "$target")
    [[ -z $theirs || $theirs == "$own" ]] && continue
    if [[ $own == cli ]]; then
      if [[ " $cli_allowed " != *" $theirs "* ]]; then report "$file" "folvane-cli includes a widget layer: $line"; fi
      continue
    fi
    if [[ $theirs == cli ]] || ((rank_of[$theirs] >= rank_of[$own])); then
      report "$file" "includes a higher or peer layer ($theirs): $line"
    fi
  done < "$file"
done < <(git ls-files '*.h' '*.cpp' | grep -v -E '^(tests|bench)/')

if ((failures > 0)); then
  echo "check-layers: $failures include(s) break the layer order (see README's layer table)" >&2
  exit 1
fi
echo "check-layers: the layer order holds"
