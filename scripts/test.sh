#!/usr/bin/env bash
# Installs what the tests need, builds and runs every test: scripts/test.sh [preset]
# With no preset: the release build's tests, then the browser build's in headless Chromium.
# With one (release, debug, asan): that build's tests only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-release}"
scripts/install-packages.sh
scripts/build.sh "$preset"
ctest --preset "$preset"
if [ "$preset" = release ] && [ -f build/release/tests/display/CTestTestfile.cmake ]; then
  # Tests that open a real window run under a virtual display.
  xvfb-run -a -s "-screen 0 1024x900x24" ctest --test-dir build/release -L display --output-on-failure
fi
if [ $# -eq 0 ]; then
  scripts/web.sh test
fi
