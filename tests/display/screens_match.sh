#!/usr/bin/env bash
# The pictures in docs/screens/ are what scripts/screenshots.sh draws from this commit:
# the same names, byte for byte (software renderer, fixed seeds).
#   screens_match.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
src=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
"$src/scripts/screenshots.sh" "$build" "$work" > /dev/null
if ! diff <(cd "$src/docs/screens" && ls) <(cd "$work" && ls); then
  echo "docs/screens/ and the script's pictures differ in names (left: committed)" >&2
  exit 1
fi
changed=0
for f in "$work"/*.png; do
  cmp -s "$f" "$src/docs/screens/$(basename "$f")" || { echo "differs: $(basename "$f")" >&2; changed=1; }
done
[ "$changed" -eq 0 ] || { echo "run scripts/screenshots.sh and commit docs/screens/" >&2; exit 1; }
echo "docs/screens/ matches scripts/screenshots.sh ($(ls "$work" | wc -l) pictures)"
