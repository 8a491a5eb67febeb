#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it: scripts/play.sh [game options]
# Builds only the game (its assets are committed): no tests, tools or benchmarks. Once built,
# a second run goes straight to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-packages.sh
# Configured once; after that the build itself notices a changed CMakeLists and re-runs cmake.
[ -f build/release/build.ninja ] || cmake --preset release
# Ninja shows each step it runs ("[12/80] Building ...") and says when there is nothing to do.
cmake --build --preset release --target orbelune -j "$(nproc)"
exec build/release/orbelune "$@"
