#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows editor (x86_64) into build-win64/: tolmar-editor.exe,
# tolmar-validator-host.exe, parser.dll and the test suite; and into build-win32/ the
# helper for 32-bit validator libraries, tolmar-validator-host32.exe, with the 32-bit
# stand-in library its tests use. Builds the SDK (sdk.sh) first when it is not cached, and
# GoogleTest for MinGW from Debian's source once.
#
#   build.sh [--no-tests]     --no-tests: only what a user gets (package.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

tests=ON
[ "${1:-}" = "--no-tests" ] && tests=OFF

"$here/setup.sh"
"$here/sdk.sh"
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# GoogleTest, static, for the tests of the Windows build.
if [ "$tests" = ON ] && [ ! -f "$TOLMAR_WIN_GTEST/.complete" ]; then
  work="$TOLMAR_WIN_GTEST.work"
  cmake -G Ninja -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$here/mingw64.cmake" \
    -DTOLMAR_WIN_PREFIX="$TOLMAR_WIN_SDK" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$TOLMAR_WIN_GTEST" >/dev/null
  cmake --build "$work" -j"$JOBS"
  cmake --install "$work" >/dev/null
  touch "$TOLMAR_WIN_GTEST/.complete"
fi

# The 32-bit helper: a small project of its own, built with the i686 compiler.
b32="$root/build-win32"
if [ ! -f "$b32/build.ninja" ]; then
  cmake -G Ninja -S "$root/validator/host32" -B "$b32" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw32.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$b32" -j"$JOBS"

# The editor, against the SDK's Qt (whose toolchain file loads mingw64.cmake). Tests run
# under Wine through wine-run.sh.
b64="$root/build-win64"
if [ ! -f "$b64/build.ninja" ] || ! grep -q "^BUILD_TESTING:BOOL=$tests" "$b64/CMakeCache.txt"; then
  cmake -G Ninja -S "$root" -B "$b64" \
    -DCMAKE_TOOLCHAIN_FILE="$TOLMAR_WIN_SDK/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DTOLMAR_WIN_PREFIX="$TOLMAR_WIN_SDK" "${host[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DTOLMAR_BUILD_BENCH=OFF -DBUILD_TESTING="$tests" \
    -DQScintilla_DIR="$TOLMAR_WIN_SDK/lib/cmake/QScintilla" \
    -DGTest_DIR="$TOLMAR_WIN_GTEST/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
    -DTOLMAR_HOST32_DIR="$b32" >/dev/null
fi
cmake --build "$b64" -j"$JOBS"

# Fonts for the offscreen platform, which on Windows reads only one folder of font files.
if [ "$tests" = ON ]; then
  mkdir -p "$b64/fonts"
  find /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation \
    -name '*.ttf' -exec ln -sf {} "$b64/fonts/" \; 2>/dev/null || true
fi
