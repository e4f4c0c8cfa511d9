#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the editor and its tests need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config valgrind
  qt6-base-dev qt6-base-dev-tools libgl-dev libqscintilla2-qt6-dev qt6-translations-l10n
  qt6-svg-dev
  qt6-base-private-dev
  fonts-liberation fonts-urw-base35
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-xkb-utils libx11-dev libxtst-dev poppler-utils
  at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  desktop-file-utils appstream shared-mime-info file dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
. "$(dirname "$0")/apt-install.sh"
apt_install "${missing[@]}"
