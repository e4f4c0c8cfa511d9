#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what is missing and runs the test suite cross-built for Windows under Wine, with
# Qt's offscreen platform, and prints ctest's summary. Wine is given a private Xvfb display:
# without a display its event loop does not deliver timers.
#
#   test.sh [CTEST-ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

"$here/build.sh"

trap 'kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
start_xvfb
export WINEPREFIX=$TOLMAR_WINEPREFIX
wine_prefix
# Wine keeps QT_* variables of the Linux side away from Windows programs (they are meant
# for the Linux Qt), so the tests' platform and font folder are set in the prefix's own
# environment, which every Windows program started in it inherits.
fonts=$(printf 'Z:%s' "${root//\//\\}/build-win64/fonts")
"$WINE64" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
"$WINE64" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$fonts" /f >/dev/null 2>&1
# Without a console Qt writes its messages and Qt Test its results to the debugger's log;
# this sends them to the output ctest shows.
"$WINE64" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build-win64" --output-on-failure --timeout 600 \
  --parallel "$JOBS" "$@"
