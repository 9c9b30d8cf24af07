#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
#   ./run.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target folvane-demo
exec build/core/folvane-demo "${1:-$HOME}"
