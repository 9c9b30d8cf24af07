#!/usr/bin/env bash
# Installs every Debian package Folvane needs to build, test and run.
# Quick when everything is present: apt-get runs only for what is missing. One line per step;
# the package manager's full output is shown only when a step fails.
#   scripts/install-deps.sh            build, test and run
#   scripts/install-deps.sh --bench    also the peers of the side-by-side benchmarks
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang ccache
  # tests and micro-benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # desktop program
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  # previews: picture formats, PDF pages, audio and video (GStreamer)
  qt6-image-formats-plugins qt6-pdf-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # zip containers, shell services, readers, hashing
  zlib1g-dev libminizip-dev libglib2.0-dev libexiv2-dev libpugixml-dev libxxhash-dev
  # fonts the program's named faces are mapped to
  fonts-dejavu-core fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2
  # a display for window tests and screenshots (Xvfb, and the X client plugin of Qt);
  # zip for build-time archives
  xvfb xauth libxcb-cursor0 zip unzip
)
bench_packages=(ncdu gdu jdupes rmlint fdupes hyperfine)

if [[ "${1:-}" == "--bench" ]]; then
  packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs a step quietly; on failure shows what the package manager said.
step() {
  local title=$1
  shift
  echo "$title"
  if ! "$@" >"$log" 2>&1; then
    echo "failed: $title" >&2
    cat "$log" >&2
    exit 1
  fi
}

step "Updating the package lists" $sudo apt-get update -qq
step "Installing ${#missing[@]} packages: ${missing[*]}" \
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Use-Pty=0 "${missing[@]}"
echo "Installed ${#missing[@]} packages"
