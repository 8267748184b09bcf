#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests use, when any is missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld mold ccache
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxcb1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth x11-utils imagemagick shared-mime-info desktop-file-utils libglib2.0-bin
  python3 locales poppler-utils fonts-liberation2 fonts-ipafont-gothic python3-pyftpdlib libcurl4-openssl-dev libzip-dev
  libxlsxwriter-dev python3-openpyxl
  qt6-translations-l10n libc-l10n
  qt6-multimedia-dev libqt6multimedia6 libqt6multimediawidgets6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav ffmpeg
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The tests run under these locales besides C.UTF-8: Japanese, and German (day first, ',' decimals).
# The manual's English pictures are taken under US English (manual/shots.sh).
LOCALES=(ja_JP.UTF-8 de_DE.UTF-8 en_US.UTF-8)
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
wanted=()
for l in "${LOCALES[@]}"; do
  n=$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  grep -qx "$n" <<<"$have" || wanted+=("$l")
done
if ((${#wanted[@]})); then
  echo "Generating locales: ${wanted[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  for l in "${wanted[@]}"; do
    $SUDO localedef -i "${l%%.*}" -f UTF-8 "$l" || { echo "locale $l could not be generated"; exit 1; }
  done
fi
