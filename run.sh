#!/usr/bin/env bash
# Installs what is missing, builds and runs Folvane.
#   ./run.sh [FOLDER]         the desktop program on FOLDER when a display is available
#                             (DISPLAY or WAYLAND_DISPLAY set); otherwise folvane-cli scans
#                             FOLDER two levels deep (default: your home folder)
#   ./run.sh --cli ARGS...    always folvane-cli with ARGS (for example: scan /srv --depth=3)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja >/dev/null

if [[ "${1:-}" == "--cli" ]]; then
  shift
  cmake --build build -j"$(nproc)" --target folvane-cli
  exec build/cli/folvane-cli "$@"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  cmake --build build -j"$(nproc)" --target folvane
  if [[ $# -gt 0 ]]; then
    exec build/app/folvane "$1"
  fi
  exec build/app/folvane
fi

cmake --build build -j"$(nproc)" --target folvane-cli
exec build/cli/folvane-cli scan "${1:-$HOME}" --depth=2
