#!/usr/bin/env bash
# Runs the libFuzzer harnesses of fuzz/ for a while each: scripts/fuzz.sh [SECONDS] [HARNESS...]
# Needs clang with libFuzzer (Debian's clang package). The harnesses and every library they link are built
# with clang, the fuzzer's coverage and the address sanitizer in build-fuzz/ (docs/fuzzing.md). Each
# harness starts from its committed seeds (fuzz/corpus/<name>/) and keeps what it finds new in
# build-fuzz/corpus/<name>/, so a longer run goes on from a shorter one; a crash stops that harness with the
# input saved as build-fuzz/crash-<name>-*, and the run fails once the others end. SECONDS defaults to 20
# (what CI gives each); without HARNESS, all.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  mapfile -t harnesses < <(sed -n 's/^kestrava_fuzzer(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (apt-get install clang); nothing fuzzed" >&2
  exit 1
fi
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRAVA_LIBFUZZER=ON -DKESTRAVA_BUILD_TESTS=OFF -DKESTRAVA_BUILD_BENCH=OFF -DKESTRAVA_WITH_SDL=OFF \
  -DKESTRAVA_UNITY=ON >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The harnesses run side by side, one to every two cores (each is one process); each one's status is kept
# beside its log.
side_by_side=$((($(nproc) + 1) / 2))
for h in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$side_by_side" ]; do wait -n || true; done
  mkdir -p "$dir/corpus/$h"
  echo "fuzz: $h for ${seconds} s"
  (
    status=0
    "$dir/fuzz/fuzz_$h" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/crash-$h-" \
      "$dir/corpus/$h" "fuzz/corpus/$h" 2>"$dir/fuzz-$h.log" || status=$?
    echo "$status" >"$dir/fuzz-$h.status"
  ) &
done
wait
failed=0
for h in "${harnesses[@]}"; do
  if [ "$(cat "$dir/fuzz-$h.status")" != 0 ]; then
    echo "fuzz: $h failed"
    tail -40 "$dir/fuzz-$h.log"
    failed=1
  else
    echo "fuzz: $h $(grep -E '^stat::number_of_executed_units' "$dir/fuzz-$h.log" || true)"
  fi
done
exit $failed
