#!/usr/bin/env bash
# Sets up, builds and runs the test suite: scripts/test.sh [--sanitize]
# With --sanitize the suite is built and run with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  bash scripts/build.sh "$dir" -DKESTRAVA_SANITIZE=ON -DKESTRAVA_BUILD_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash scripts/build.sh "$dir"
fi
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 120
