#!/usr/bin/env bash
# Determinism checks of the asset generator.
#   compare_runs.sh twice GENERATOR WORKDIR [TREE]   two runs give identical trees; with
#                                                    TREE (a run made already, as the
#                                                    committed check's), one run more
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
    first=${4:-}
    # A tree older than the generator was made by another build of it: not a first run.
    if [ -z "$first" ] || [ ! -d "$first/assets" ] || [ ! "$first/assets" -nt "$generator" ]; then
        first="$work/a"
        "$generator" "$first"
    fi
    "$generator" "$work/b"
    diff -r "$first" "$work/b"
    [ -d "$first/assets@2x" ] && [ -d "$first/assets@3x" ] || { echo "no density sets" >&2; exit 1; }
    echo "two runs are byte-identical ($(find "$first" -type f | wc -l) files)"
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
