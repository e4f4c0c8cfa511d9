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

# A Wine prefix made afresh for the run (in seconds), so that nothing left by an earlier
# run or by programs of another display can disturb it; wine-run.sh starts every test in it.
run=$(mktemp -d)
trap '[ -n "${WINEPREFIX:-}" ] && end_wine_prefix; kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$run"' EXIT
start_xvfb
export TOLMAR_WINEPREFIX=$run/wine WINEPREFIX=$run/wine
wine_prefix
export QT_QPA_PLATFORM=offscreen TOLMAR_WIN_FONTS="$root/build-win64/fonts"
ctest --test-dir "$root/build-win64" --output-on-failure --timeout 600 \
  --parallel "$JOBS" "$@"
