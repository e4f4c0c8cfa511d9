#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under 64-bit Wine with the SDK's Qt and QScintilla and the MinGW
# runtime on its DLL search path: how the cross-built tests are started (ctest's emulator).
#
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX=$TOLMAR_WINEPREFIX
wine_prefix
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
# The build's top folder holds parser.dll, which the parser's own tests link.
WINEPATH="$(windows_path "$root/build-win64");$(windows_path "$TOLMAR_WIN_SDK/bin");$(windows_path "$runtime");$(windows_path "$pthread")"
export WINEPATH
# Qt finds its plugins in the SDK beside its own DLLs. (QT_* variables do not reach Windows
# programs under Wine: test.sh sets the tests' ones in the prefix's environment.)
exec "$WINE64" "$@"
