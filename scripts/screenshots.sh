#!/usr/bin/env bash
# Regenerates the README screenshots in docs/screens/: loading screen, main menu, level select,
# a level in play, a win panel and a fail panel, drawn offscreen (no display needed).
# A headless tour plans the taps (tests/display/screen_tour.cpp); the game replays them.
# Usage: scripts/screenshots.sh [build dir]   (default build/release, built already)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/release}"
[ -x "$build/orbelune" ] && [ -x "$build/tests/display/screen_tour" ] ||
  { echo "build $build first (orbelune and screen_tour)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p docs/screens
"$build/tests/display/screen_tour" "$PWD/assets" "$work" docs/screens
for tour in win fail; do
  rm -rf "$work/data"
  ORBELUNE_ASSETS="$PWD/assets" "$build/orbelune" --offscreen --seed 5 --data-dir "$work/data" \
    --script "$work/$tour.txt"
done
ls -1 docs/screens/*.png
