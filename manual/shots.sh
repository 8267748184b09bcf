#!/usr/bin/env bash
# Takes the manual's pictures of the windows (manual/pictures/<language>/) from the program
# itself: a generated data file and settings file opened by the real start-up under a virtual
# X server with openbox, once in English (en_US.UTF-8) and once in Japanese (ja_JP.UTF-8), each
# window grabbed as it shows (tests/manual/manualshots.cpp), then made small (at most 560
# pixels wide, a palette of 48 colours). Re-run it after a window changes, then rebuild: the
# manuals pick the pictures up.
#   bash manual/shots.sh [build folder, default build-rel] [X display, default :95]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-rel}
display=${2:-:95}
bash "$top/scripts/deps.sh"
# The window manager frames the windows as a desktop does; only this script needs it.
if ! command -v openbox >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq openbox
fi
cmake --build "$build" --target manualshots kobrite ztfgen ztsgen tervo_lang_files
work=$(mktemp -d)
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
kill -0 "$xvfb" 2>/dev/null || { echo "shots.sh: the display $display is in use; name a free one" >&2; exit 1; }
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

files=$work/pc/op/data/L1
mkdir -p "$files"
"$build/bin/ztfgen" --channels 6 --records 3000 --markers 4 --audits 12 --alarms 8 --instrument LINE-1 \
    --serial S0001 --settings LINE-1.ZTS --signer Operator "$files/LINE-1.ZTF" >/dev/null
"$build/bin/ztsgen" "$files/LINE-1.ZTS" >/dev/null

for lang in en ja; do
  # Each language under a locale of its own users, so dates and numbers read as theirs do
  # (scripts/deps.sh generates both).
  case $lang in en) loc=en_US.UTF-8 ;; ja) loc=ja_JP.UTF-8 ;; esac
  mkdir -p "$work/$lang/data/TERVO-P/WK" "$work/$lang/config" "$work/$lang/raw" "$top/manual/pictures/$lang"
  rm -f "$top/manual/pictures/$lang"/*.png
  # The file selection starts in the data files' folder.
  echo "$files" >"$work/$lang/data/TERVO-P/WK/DPASS.ini"
  DISPLAY=$display LANG=$loc LC_ALL=$loc XDG_DATA_HOME="$work/$lang/data" XDG_CONFIG_HOME="$work/$lang/config" \
    "$build/bin/manualshots" "$work/$lang/raw" "$files/LINE-1.ZTF" "$files/LINE-1.ZTS" >/dev/null
  # The launcher with its sample menu (a copy: it writes its settings file back).
  cp "$top/launcher/sample/menu.dat" "$work/$lang/menu.dat"
  DISPLAY=$display LANG=$loc LC_ALL=$loc XDG_CONFIG_HOME="$work/$lang/config" "$build/bin/kobrite" "$work/$lang/menu.dat" &
  launcher=$!
  sleep 3
  win=$(DISPLAY=$display xdotool search --pid "$launcher" --onlyvisible | tail -1)
  DISPLAY=$display import -window "$win" "$work/$lang/raw/kobrite.png"
  kill "$launcher"; wait "$launcher" 2>/dev/null || true
  for f in "$work/$lang/raw"/*.png; do
    convert "$f" -resize '560x560>' -strip +dither -colors 48 "PNG8:$top/manual/pictures/$lang/$(basename "$f")"
  done
done
du -sh "$top/manual/pictures"
