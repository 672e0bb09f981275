#!/usr/bin/env bash
# Sets up, builds and plays: scripts/play.sh [kestrava arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
exec ./build/app/kestrava "$@"
