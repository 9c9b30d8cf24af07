#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#                         built in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build
cmake_options=(-DFOLVANE_BUILD_TESTS=ON -DFOLVANE_BUILD_BENCH=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir=build-sanitize
  cmake_options+=(-DFOLVANE_SANITIZE=ON -DFOLVANE_BUILD_BENCH=OFF)
fi

scripts/install-deps.sh
scripts/check-layers.sh
# ccache: paths relative to the checkout, so every checkout of the tree shares one cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build_dir" -G Ninja "${cmake_options[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
