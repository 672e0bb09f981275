#!/usr/bin/env bash
# Sets up, builds the game program and starts it: scripts/play.sh [kestrava arguments...]
# Only the program and its libraries are built, not the tests, benchmarks or content tools.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "building the game program into build/ (a minute or two the first time, then only what changed)"
bash scripts/build.sh --target kestrava build
exec ./build/app/kestrava "$@"
