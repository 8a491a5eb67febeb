#!/usr/bin/env bash
# The game in a browser: scripts/web.sh [play|build|dist|test|bench|shot]
#   play (default)  installs what is missing, builds into build/web and serves the page on
#                   127.0.0.1 (PORT, default 8080); open the address it prints
#   build           installs and builds only
#   dist            builds, then puts the page ready for any static host in build/web/dist
#                   and build/web/orbelune-web.zip (README: Publish)
#   test            builds, then runs the browser tests in Chromium, Firefox ESR and WebKitGTK,
#                   side by side (--parallel 1: one after the other)
#                   (scripts/web.sh test --engine firefox: one engine; --only TEXT: some checks)
#   bench           builds, then measures the page against its budgets
#   shot            builds, then takes the README's browser screenshot (docs/web)
# Installs from Debian: emscripten, chromium, the headers the build copies, and pugixml's
# source (fetched with apt-get source into build/web-deps); for test, the browser tests'
# own list (tests/web/packages.txt); from npm: puppeteer-core and selenium-webdriver into
# tests/web/node_modules (test, bench and shot only; they download no browser).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
what="${1:-play}"
case "$what" in play|build|dist|test|bench|shot) ;; *) echo "usage: scripts/web.sh [play|build|dist|test|bench|shot]" >&2; exit 2;; esac
browser=no
[ "$what" = test ] || [ "$what" = bench ] || [ "$what" = shot ] && browser=yes

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
wanted=(emscripten nlohmann-json3-dev libstb-dev dpkg-dev cmake ninja-build librsvg2-bin)
[ "$browser" = yes ] && wanted+=(chromium fonts-liberation)
[ "$what" = dist ] && wanted+=(zip)
command -v node >/dev/null && command -v npm >/dev/null || wanted+=(nodejs npm)
[ "$what" = test ] && wanted+=($(grep -v '^#' tests/web/packages.txt))
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# pugixml is compiled from Debian's own source for the browser (its library is built for
# this machine). The source comes through a private copy of the machine's own package
# sources with deb-src in place of deb: the machine's apt settings stay as they are.
deps=build/web-deps
if [ ! -f "$deps/pugixml/src/pugixml.cpp" ]; then
  apt_dir="$(mktemp -d)"
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/src" "$apt_dir/parts"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list"
  touch "$apt_dir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" > "$apt_dir/parts/$(basename "$f")"
  done
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
            -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoDropPrivs=true)
  apt-get -qq "${apt_opts[@]}" update
  (cd "$apt_dir/src" && apt-get -qq "${apt_opts[@]}" source --download-only pugixml >/dev/null 2>&1 &&
     dpkg-source -x pugixml_*.dsc pugixml >/dev/null 2>&1) || true
  src="$apt_dir/src/pugixml"
  [ -f "$src/src/pugixml.cpp" ] || { echo "web.sh: cannot fetch pugixml's source with apt-get source" >&2; exit 1; }
  mkdir -p "$deps"
  rm -rf "$deps/pugixml"
  cp -r "$src" "$deps/pugixml"
fi

# emcc finds its JavaScript tools (acorn) only through Debian's node folder.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

if [ "$browser" = yes ]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
fi
case "$what" in
  build) ;;
  dist)
    rm -rf build/web/dist build/web/orbelune-web.zip
    cp -r build/web/page build/web/dist
    (cd build/web/dist && zip -qr -X ../orbelune-web.zip .)
    echo "build/web/dist and build/web/orbelune-web.zip: $(du -sh build/web/dist | cut -f1), $(find build/web/dist -type f | wc -l) files" ;;
  play) exec node scripts/web_server.mjs --root build/web/page --port "${PORT:-8080}" ;;
  test) exec node tests/web/run.mjs --root build/web/page "${@:2}" ;;
  bench) exec node tests/web/bench.mjs --root build/web/page "${@:2}" ;;
  shot) exec node tests/web/screenshot.mjs --root build/web/page "${@:2}" ;;
esac
