#!/usr/bin/env bash
# Starts the desktop program under a virtual display on a folder, waits until its report is
# built, saves a picture of the screen and ends the program.
#   scripts/screenshot.sh FOLDER OUT.png [--lang=CODE] [--size=WIDTHxHEIGHT] [--program=PATH]
#                         [--setting=KEY=VALUE ...]
# --setting writes an entry of the program's settings file before it starts, for example
# --setting=gui.settings=1,2,0,0,0,4,1 opens the Diagrams tab on the treemap.
# The program runs with data and runtime folders of its own (nothing of yours is touched):
# the report counts as built once its automatic snapshot is in the history folder.
set -euo pipefail

usage() { echo "usage: $0 FOLDER OUT.png [--lang=CODE] [--size=WIDTHxHEIGHT] [--program=PATH] [--setting=KEY=VALUE ...]" >&2; exit 2; }
[[ $# -ge 2 ]] || usage
folder=$1
out=$2
shift 2
lang=en_US
settings=()
size=1280x800
here=$(cd "$(dirname "$0")/.." && pwd)
program="$here/build/app/folvane"
grabber="$here/build/app/folvane-grab-screen"
for option in "$@"; do
  case "$option" in
    --lang=*) lang=${option#--lang=} ;;
    --size=*) size=${option#--size=} ;;
    --program=*) program=${option#--program=} ;;
    --setting=*=*) settings+=("${option#--setting=}") ;;
    *) usage ;;
  esac
done
[[ -d "$folder" ]] || { echo "$0: not a folder: $folder" >&2; exit 2; }
[[ -x "$program" ]] || { echo "$0: no program at $program (build the folvane target first)" >&2; exit 2; }
[[ -x "$grabber" ]] || { echo "$0: no $grabber (build the folvane-grab-screen target first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
  [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
if ((${#settings[@]})); then
  mkdir -p "$work/data/Marlith/Folvane"
  printf '%s\n' "${settings[@]}" >"$work/data/Marlith/Folvane/Folvane.properties"
fi

# A free display number: the first without a lock file.
display=90
while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

DISPLAY=":$display" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  "$program" "-lang:$lang" "$folder" >"$work/program.log" 2>&1 &
app_pid=$!

history="$work/data/Marlith/Folvane/HISTORY"
for _ in $(seq 600); do
  if compgen -G "$history/*/*.bin" >/dev/null; then break; fi
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; echo "$0: the program ended early" >&2; exit 1; }
  sleep 0.2
done
compgen -G "$history/*/*.bin" >/dev/null || { echo "$0: no report after two minutes" >&2; exit 1; }
# Let the views settle after the report arrived.
sleep 2

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$grabber" "$out"
echo "$out"
