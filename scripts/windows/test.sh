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

display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display QT_QPA_PLATFORM=offscreen TOLMAR_WIN_FONTS="$root/build-win64/fonts"
ctest --test-dir "$root/build-win64" --output-on-failure --timeout 600 \
  --parallel "$JOBS" "$@"
