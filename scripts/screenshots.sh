#!/usr/bin/env bash
# Makes the pictures of docs/screens/ (shown on docs/screens.md): the loading screen, the main
# menu, the level select, and for each of the ten modes its start panel, a board in play, the
# win panel and the fail panel, drawn offscreen (no display needed). A headless tour plans
# the taps (tests/display/screen_tour.cpp); the game replays them with the software renderer
# and fixed seeds, so one commit always draws the same pixels.
# Usage: scripts/screenshots.sh [build dir] [picture dir] [size]
#        (default build/release, built already, docs/screens and 480x800; 960x1600 or
#        1440x2400 draw the same screens from the pictures for twice or three times the pixels,
#        as in docs/density/)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/release}"
shots="${2:-docs/screens}"
size="${3:-480x800}"
[ -x "$build/orbelune" ] && [ -x "$build/tests/display/screen_tour" ] ||
  { echo "build $build first (orbelune and screen_tour)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"
shots="$(cd "$shots" && pwd)"
rm -f "$shots"/*.png
"$build/tests/display/screen_tour" "$PWD/assets" "$work" "$shots"

# One game per mode, as many side by side as there are cores.
replay() {
  ORBELUNE_ASSETS="$PWD/assets" "$build/orbelune" --offscreen --offscreen-size "$size" \
    --seed "$(cat "$work/$1.seed")" \
    --data-dir "$work/$1" --script "$work/$1.txt" || { echo "the $1 tour failed" >&2; return 1; }
}
pids=()
failed=0
for script in "$work"/*.txt; do
  replay "$(basename "$script" .txt)" &
  pids+=("$!")
  if [ "${#pids[@]}" -ge "$(nproc)" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
[ "$failed" -eq 0 ]
ls -1 "$shots"/*.png
