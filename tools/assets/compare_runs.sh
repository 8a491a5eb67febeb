#!/usr/bin/env bash
# Determinism checks of the asset generator.
#   compare_runs.sh twice GENERATOR WORKDIR          two runs give identical trees
#   compare_runs.sh committed GENERATOR WORKDIR SRC  a fresh run equals SRC's assets/,
#                                                    docs/assets.png and packaging/icons/
set -euo pipefail
mode=$1
generator=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
case "$mode" in
twice)
    "$generator" "$work/a"
    "$generator" "$work/b"
    diff -r "$work/a" "$work/b"
    echo "two runs are byte-identical ($(find "$work/a" -type f | wc -l) files)"
    ;;
committed)
    src=$4
    "$generator" "$work/fresh"
    diff -r "$work/fresh/assets" "$src/assets"
    cmp "$work/fresh/docs/assets.png" "$src/docs/assets.png"
    diff -r "$work/fresh/packaging/icons" "$src/packaging/icons"
    echo "committed assets match the generator"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
