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
# One target to its end: its lines are printed once it is done, so targets side by side do
# not mix their output. Returns nonzero on a finding.
fuzz_one() {
  local t="$1"
  # New inputs go to a scratch corpus, so the committed seeds stay small and reviewed.
  local scratch="$build/corpus/$t" log="$build/fuzz_$t.log"
  mkdir -p "$scratch"
  if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/dict/"$t".dict -artifact_prefix="$build/findings/${t}-" -print_final_stats=1 \
    "$scratch" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${seconds}s, ${runs:-?} executions, no finding"
  else
    { echo "fuzz_$t: FAILED, see $log and $build/findings/"; tail -n 40 "$log"; } >&2
    return 1
  fi
}
# Each target is single-threaded: as many side by side as there are cores.
lanes="$(nproc)"
declare -A running=()  # process id -> target
failed=()
finish_one() {
  local pid
  wait -n -p pid "${!running[@]}" || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for t in "${targets[@]}"; do
  [ "${#running[@]}" -ge "$lanes" ] && finish_one
  fuzz_one "$t" &
  running[$!]="$t"
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
