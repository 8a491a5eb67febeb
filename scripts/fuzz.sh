#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build dir and runs each one for a
# bounded time on its committed seed corpus: scripts/fuzz.sh [seconds per target, default 30]
# Any crash, sanitizer finding or broken property fails the run; the input that did it is
# left in build/fuzz/findings/ (add it to tests/fuzz/corpus/<target>/ with the fix).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-30}"
targets=(layout font particle store image)
build=build/fuzz

scripts/install-packages.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBELUNE_FUZZ=ON -DORBELUNE_TESTS=OFF -DORBELUNE_BENCH=OFF -DORBELUNE_SDL=OFF \
  -DORBELUNE_ASSET_TOOL=OFF -DORBELUNE_LAB=OFF -DORBELUNE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  # New inputs go to a scratch corpus, so the committed seeds stay small and reviewed.
  scratch="$build/corpus/$t"
  mkdir -p "$scratch"
  log="$build/fuzz_$t.log"
  echo "fuzz_$t: ${seconds}s"
  if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/dict/"$t".dict -artifact_prefix="$build/findings/${t}-" -print_final_stats=1 \
    "$scratch" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${runs:-?} executions, no finding"
  else
    echo "fuzz_$t: FAILED, see $log and $build/findings/" >&2
    tail -n 40 "$log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
