#!/usr/bin/env bash
# Installs the built game into a temporary prefix and starts the installed copy headless, away from the
# source tree: it must find its installed content and end well. scripts/check-install.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$dir" --prefix "$prefix" >/dev/null
for file in bin/kestrava share/kestrava/assets/scenes/build.json share/applications/org.kestrava.Kestrava.desktop \
            share/icons/hicolor/256x256/apps/org.kestrava.Kestrava.png share/metainfo/org.kestrava.Kestrava.metainfo.xml; do
  [ -e "$prefix/$file" ] || { echo "install check: $file was not installed" >&2; exit 1; }
done
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.kestrava.Kestrava.metainfo.xml" >&2 ||
  { echo "install check: the AppStream metadata is not valid" >&2; exit 1; }
(cd "$prefix" && env -u KESTRAVA_ASSETS "$prefix/bin/kestrava" --headless --frames 30 --seed 1 \
   --data-dir "$prefix/data" --screenshot "$prefix/shot.png")
grep -q "content $prefix/share/kestrava/assets\$" "$prefix/data/kestrava.log" ||
  { echo "install check: the installed game did not read its installed content" >&2; exit 1; }
[ -s "$prefix/shot.png" ] || { echo "install check: no screenshot" >&2; exit 1; }
echo "install check: the copy installed in $prefix starts headless"
