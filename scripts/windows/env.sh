# SPDX-License-Identifier: GPL-3.0-or-later
# Shared settings of the Windows scripts (sourced, not run).
TOLMAR_WIN_SDK=${TOLMAR_WIN_SDK:-${XDG_CACHE_HOME:-$HOME/.cache}/tolmar-editor/win-sdk}
JOBS=${JOBS:-$(nproc)}
export TOLMAR_WIN_SDK JOBS
# GoogleTest for the Windows tests, cross-built from Debian's source beside the SDK.
TOLMAR_WIN_GTEST=${TOLMAR_WIN_GTEST:-$(dirname "$TOLMAR_WIN_SDK")/win-gtest}
# The Wine prefix the Windows tests run in.
TOLMAR_WINEPREFIX=${TOLMAR_WINEPREFIX:-$(dirname "$TOLMAR_WIN_SDK")/wine}
# The 64-bit Wine loader: Debian keeps it off PATH, and /usr/bin/wine goes through the
# 32-bit loader first, which cannot start where the kernel runs no 32-bit programs.
WINE64=${WINE64:-/usr/lib/wine/wine64}
export TOLMAR_WIN_GTEST TOLMAR_WINEPREFIX WINE64
