#!/usr/bin/env bash
# Determinism checks of the asset generator.
#   compare_runs.sh twice GENERATOR WORKDIR          two runs give identical trees
#   compare_runs.sh committed GENERATOR WORKDIR SRC  a fresh run equals SRC's assets/,
#                                                    its density sets assets@2x/ and
#                                                    assets@3x/, docs/assets.png and
#                                                    packaging/icons/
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
    [ -d "$work/a/assets@2x" ] && [ -d "$work/a/assets@3x" ] || { echo "no density sets" >&2; exit 1; }
    echo "two runs are byte-identical ($(find "$work/a" -type f | wc -l) files)"
    ;;
committed)
    src=$4
    "$generator" "$work/fresh"
    for set in assets assets@2x assets@3x; do
        diff -r "$work/fresh/$set" "$src/$set"
    done
    cmp "$work/fresh/docs/assets.png" "$src/docs/assets.png"
    diff -r "$work/fresh/packaging/icons" "$src/packaging/icons"
    echo "committed assets match the generator"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
