#!/usr/bin/env bash
# Installs a built package as a player would, plays with the installed program from a folder
# outside the checkout, and removes the package again: scripts/package_test.sh FILE.deb
set -euo pipefail
deb="$(realpath "$1")"
checkout="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' orbelune 2>/dev/null | grep -q 'install ok installed'; then
  echo "package_test.sh: orbelune is installed already; remove it first" >&2
  exit 1
fi

play="$(mktemp -d)"
cleanup() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq orbelune >/dev/null || true
  rm -rf "$play"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

cd "$play"
# Nothing of the checkout: no asset variable, a bare PATH, a home of its own, and (as root,
# in a mount namespace of its own) the checkout's assets hidden, which a build tree falls
# back to: the installed program must find its own.
mkdir -p "$play/empty"
hide=()
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare --mount true 2>/dev/null; then
  hide=(unshare --mount --propagation private sh -c 'mount --bind "$0" "$1" && shift && exec "$@"'
        "$play/empty" "$checkout/assets")
fi
run() {
  "${hide[@]}" env -i HOME="$play/home" PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy \
    /usr/games/orbelune "$@"
}
version="$(run --version)"
echo "installed: $version"
[ "$version" = "orbelune $(dpkg-deb -f "$deb" Version)" ] || { echo "package_test.sh: wrong version" >&2; exit 1; }
# To the level select and back, with a screenshot of each screen.
cat > game.txt <<'STEPS'
wait 130
shot menu.png
tap 240 320
wait 60
shot levels.png
key Escape
wait 90
quit
STEPS
run --offscreen --script game.txt --seed 3
for shot in menu.png levels.png; do
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { echo "package_test.sh: the installed game saved no $shot" >&2; exit 1; }
done
[ -f home/.local/share/orbelune/progress.txt ] ||
  { echo "package_test.sh: the installed game kept no progress in its home" >&2; exit 1; }
echo "the installed game played from $play and is removed again"
