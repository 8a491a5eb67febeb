#!/usr/bin/env bash
# The long soak: random play of every level, round after round with fresh seeds, for
# a number of minutes (default 10), under the checks of the short soak in the test suite.
#   scripts/soak.sh [minutes] [preset]        preset: release (default) or asan
#   SOAK_SEED=123 scripts/soak.sh 5           replays a run from its seed
# Prints frames, games and wins per mode, and every failure with the seed, level and frame
# that reproduce it (a level that does not open is one); exits 1 on any failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
minutes="${1:-10}"
preset="${2:-release}"
scripts/install-packages.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target orbelune_soak
args=(--minutes "$minutes")
[ -n "${SOAK_SEED:-}" ] && args+=(--seed "$SOAK_SEED")
exec "build/$preset/tests/soak/orbelune_soak" "${args[@]}"
