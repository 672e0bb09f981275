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
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 120 -LE one-process
# Then every test program once more with all its tests in one process, in a shuffled order: the first pass was
# green, so a failure here is a test whose result depends on the tests run before it. The seed is logged;
# KESTRAVA_SHUFFLE_SEED=N repeats an order. The sanitizer build leaves this pass to the plain one.
if [ "$dir" = build ]; then
  seed="${KESTRAVA_SHUFFLE_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
  echo "one process per program, shuffled with seed $seed"
  GTEST_RANDOM_SEED="$seed" ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" -L one-process
fi
