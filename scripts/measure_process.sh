#!/usr/bin/env bash
# Measures the game as a whole process under a virtual display (Xvfb):
#   start-up: from the process start to its first window mapped (median of 9 runs)
#   memory:   resident memory 3 s after the start (on the main menu)
#   idle CPU: share of one core used on the main menu at 60 frames a second (from 3 s to 13 s)
#   play CPU: milliseconds of CPU a frame while level 1 is played in a 480 x 800 window (a tap
#             every 3/4 s on cells across the board, from 8 s to 18 s: 600 frames)
# Usage: [WINDOW=WxH] scripts/measure_process.sh [build dir]   (default build/release, built
#        already; the window 480x800 by default, 960x1600 draws the pictures for twice the pixels)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/release}"
game="$build/orbelune"
probe="$build/render_window_probe"
[ -x "$game" ] && [ -x "$probe" ] || { echo "build $game and $probe first" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ORBELUNE_ASSETS="$PWD/assets" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
window="${WINDOW:-480x800}"
# The window's size from a settings folder of its own: none of this machine's user's is read.
export XDG_CONFIG_HOME="$data/config"
mkdir -p "$XDG_CONFIG_HOME/orbelune"
printf 'width = %s\nheight = %s\nfullscreen = 0\n' "${window%x*}" "${window#*x}" \
  > "$XDG_CONFIG_HOME/orbelune/window.conf"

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
  # Level 1: the menu's play button, the first level, the start panel's button, then taps.
  { printf 'wait 190\ntap 240 320\nwait 60\ntap 105 110\nwait 60\ntap 240 165\nwait 100\n'
    for i in $(seq 0 40); do
      printf 'tap %d %d\nwait 45\n' $((40 + 50 * (i * 4 % 9))) $((100 + 50 * (i * 7 % 9)))
    done; } > "$data/level1.txt"
  rm -rf "$data/store"
  "$probe" --cpu-from 8 --cpu-to 18 -- "$game" --seed 1 --data-dir "$data/store" \
    --script "$data/level1.txt" | grep cpu_percent |
    awk -F= '{printf "level1_play_cpu_ms_per_frame=%.2f\n", $2 / 100 * 1000 / 60}'
}
if [ -n "${ORBELUNE_UNDER_XVFB:-}" ]; then
  measure
else
  # A fresh virtual display of its own, whatever display this shell has.
  # A screen with room for the window and its frame.
  ORBELUNE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 $((${window%x*} + 544))x$((${window#*x} + 100))x24" \
    "$0" "$build"
fi
