#!/usr/bin/env bash
# Installs what is missing, builds folvane-cli and scans a folder with it.
#   ./run.sh [FOLDER]   (default: your home folder)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target folvane-cli
exec build/cli/folvane-cli scan "${1:-$HOME}" --depth=2
