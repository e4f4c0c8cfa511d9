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
export QT_QPA_PLATFORM=offscreen TOLMAR_WIN_FONTS="$root/build-win64/fonts"
ctest --test-dir "$root/build-win64" --output-on-failure --timeout 600 \
  --parallel "$JOBS" "$@"
