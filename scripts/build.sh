#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [--target T] [build-dir] [extra cmake arguments...]
# With --target only that target and what it needs are built (the play script builds just the game).
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2")
  shift 2
fi
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
