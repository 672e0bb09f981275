#!/usr/bin/env bash
# Sets up, builds and runs the test suite: scripts/test.sh [--sanitize | --thread]
# With --sanitize the suite is built and run with AddressSanitizer and UndefinedBehaviorSanitizer.
# With --thread the framework tests are built with ThreadSanitizer and the ones whose work runs on worker
# threads (telemetry) are run; CI leaves this to be run by hand, as the extra build would double its time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    bash scripts/build.sh "$dir" -DKESTRAVA_SANITIZE=ON -DKESTRAVA_BUILD_BENCH=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --thread)
    dir=build-thread
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVA_SANITIZE_THREAD=ON \
      -DKESTRAVA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" --target framework_tests
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300 -R 'Telemetry|LogsStream'
    exit 0
    ;;
  *)
    dir=build
    bash scripts/build.sh "$dir"
    ;;
esac
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 120
