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
# (Qt finds its plugins in the SDK, beside its own DLLs.)
# The offscreen platform on Windows knows only the fonts in this folder (made by build.sh).
if [ -n "${TOLMAR_WIN_FONTS:-}" ]; then
  QT_QPA_FONTDIR=$(windows_path "$TOLMAR_WIN_FONTS")
  export QT_QPA_FONTDIR
fi
# A console program's Qt logs (QtTest's results among them) go to the debugger unless the
# process has a console window, which Wine gives it only in a terminal: to stderr always.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Wine keeps variables whose names begin with QT_ (as it does PATH and TEMP) out of a
# Windows program's environment, and passes them on only under the prefix WINE:
# WINEQT_QPA_PLATFORM arrives as QT_QPA_PLATFORM. Without this a test would run on the
# windows platform instead of the offscreen one, and the offscreen one find no fonts.
for name in $(compgen -e); do
  case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
exec "$WINE64" "$@"
