#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the Windows build, its packages and its tests need: the
# MinGW-w64 compilers (64-bit for the editor, 32-bit for the helper of 32-bit libraries),
# NSIS for the installer, zip, Wine (64- and 32-bit) with Xvfb to run the tests, and icoutils
# to read the programs' resources back.
# Does nothing when all are present.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools
  cmake ninja-build dpkg-dev git zip unzip nsis
  wine wine64 wine32:i386 xvfb xauth xdotool xclip imagemagick fonts-dejavu-core icoutils
  googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# The 32-bit Wine runs the helper for 32-bit validator libraries.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
. "$(dirname "$0")/../apt-install.sh"
apt_install "${missing[@]}"
