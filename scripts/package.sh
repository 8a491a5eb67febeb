#!/usr/bin/env bash
# Makes the Debian package from the release build and checks it:
#   scripts/package.sh          build/release/orbelune_VERSION_amd64.deb, then its menu entry,
#                               store page (AppStream) and lintian
#   scripts/package.sh install  the same, then installs it, plays a short offscreen game with
#                               the installed program from outside the checkout, and removes it
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
what="${1:-build}"
case "$what" in build|install) ;; *) echo "usage: scripts/package.sh [install]" >&2; exit 2;; esac

scripts/install-packages.sh
scripts/build.sh release  # nothing to do after scripts/test.sh release
rm -f build/release/orbelune_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls build/release/orbelune_*_amd64.deb)"
echo "package: $deb"

# What the package holds is checked as it will be installed.
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml
version="$(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  { echo "package.sh: the metainfo has no release notes for $version" >&2; exit 1; }
zcat "$root/usr/share/doc/orbelune/changelog.gz" | head -n 1 | grep -q "($version)" ||
  { echo "package.sh: the changelog does not start with $version" >&2; exit 1; }
# Errors fail, and so do warnings: the README lists the few notes (I:) it leaves.
lintian --fail-on error,warning "$deb"

[ "$what" = install ] || exit 0
scripts/package_test.sh "$deb"
