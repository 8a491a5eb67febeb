#!/usr/bin/env bash
# Measures the game as a whole process under a virtual display (Xvfb):
#   start-up: from the process start to its first window mapped (median of 9 runs)
#   memory:   resident memory 3 s after the start (on the main menu)
#   idle CPU: share of one core used on the main menu at 60 frames a second (from 3 s to 13 s)
# Usage: scripts/measure_process.sh [build dir]   (default build/release, built already)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/release}"
game="$build/orbelune"
probe="$build/render_window_probe"
[ -x "$game" ] && [ -x "$probe" ] || { echo "build $game and $probe first" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ORBELUNE_ASSETS="$PWD/assets" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

measure() {
  local startups=() line
  for _ in 1 2 3 4 5 6 7 8 9; do
    rm -rf "$data/store"
    line="$("$probe" -- "$game" --seed 1 --data-dir "$data/store" | grep startup_ms)"
    startups+=("${line#startup_ms=}")
  done
  printf '%s\n' "${startups[@]}" | sort -n | awk '{v[NR]=$1} END{printf "startup_ms median=%s min=%s max=%s (9 runs)\n", v[5], v[1], v[9]}'
  rm -rf "$data/store"
  "$probe" --rss-at 3 -- "$game" --seed 1 --data-dir "$data/store" | grep rss_kib |
    awk -F= '{printf "rss_at_3s_mib=%.1f\n", $2/1024}'
  rm -rf "$data/store"
  "$probe" --cpu-from 3 --cpu-to 13 -- "$game" --seed 1 --data-dir "$data/store" | grep cpu_percent |
    sed 's/cpu_percent=/idle_menu_cpu_percent_of_one_core=/'
}
if [ -n "${ORBELUNE_UNDER_XVFB:-}" ]; then
  measure
else
  # A fresh virtual display of its own, whatever display this shell has.
  ORBELUNE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x900x24" "$0" "$build"
fi
