#!/usr/bin/env bash
# Sets up, builds the game program and starts it: scripts/play.sh [kestrava arguments...]
# Only the program and its libraries are built, not the tests, benchmarks or content tools.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ ! -x build/app/kestrava ]; then
  echo "building the game into build/ (the first build takes a few minutes; later ones only what changed)"
fi
bash scripts/build.sh --target kestrava build
exec ./build/app/kestrava "$@"
