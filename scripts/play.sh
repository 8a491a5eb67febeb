#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it: scripts/play.sh [game options]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-packages.sh
scripts/build.sh release
exec build/release/orbelune "$@"
