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
# Optimised, with line tables only (-g1): enough for a debugger or a sanitizer to name the line of a fault, at a
# fifth of full debug information's size, which also links faster. Developers' build folders use the same
# flags, so a shared compiler cache serves these builds too. Each library compiles its sources in batches (unity
# builds, cmake/Unity.cmake), which a build from scratch finishes in a fraction of the time; the standard library,
# JSON and test framework headers are precompiled, as in every build folder.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DKESTRAVA_UNITY=ON "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
