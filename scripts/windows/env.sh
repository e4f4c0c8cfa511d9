# SPDX-License-Identifier: GPL-3.0-or-later
# Shared settings of the Windows scripts (sourced, not run).
TOLMAR_WIN_SDK=${TOLMAR_WIN_SDK:-${XDG_CACHE_HOME:-$HOME/.cache}/tolmar-editor/win-sdk}
JOBS=${JOBS:-$(nproc)}
export TOLMAR_WIN_SDK JOBS
# GoogleTest for the Windows tests, cross-built from Debian's source beside the SDK.
TOLMAR_WIN_GTEST=${TOLMAR_WIN_GTEST:-$(dirname "$TOLMAR_WIN_SDK")/win-gtest}
# The Wine prefix the Windows tests run in when ctest is run by hand (test.sh makes one
# afresh for each run).
TOLMAR_WINEPREFIX=${TOLMAR_WINEPREFIX:-$(dirname "$TOLMAR_WIN_SDK")/wine}
# The 64-bit Wine loader: Debian keeps it off PATH, and /usr/bin/wine goes through the
# 32-bit loader first, which cannot start where the kernel runs no 32-bit programs.
WINE64=${WINE64:-/usr/lib/wine/wine64}
export TOLMAR_WIN_GTEST TOLMAR_WINEPREFIX WINE64

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local limit=$1; shift
  for _ in $(seq $((limit * 5))); do "$@" && return 0; sleep 0.2; done
  return 1
}

# Starts a private Xvfb display and exports DISPLAY; its process id goes to XVFB_PID.
start_xvfb() {
  local n display=""
  for n in $(seq 140 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; return 1; }
  Xvfb "$display" -screen 0 "${1:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=$display
  wait_for 10 test -e "/tmp/.X11-unix/X${display#:}"
}

# Makes sure the Wine prefix $WINEPREFIX exists, created once even when many programs
# start at the same time (ctest runs the tests in parallel): a prefix half made by two
# wineboots at once lacks its 32-bit half.
wine_prefix() {
  export WINEDEBUG=${WINEDEBUG:--all}
  # No prompts to install Mono or Gecko, which nothing here uses.
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tolmar-ready" ]; then
      DISPLAY='' "$WINE64" wineboot --init >/dev/null 2>&1 || true
      "$(dirname "$WINE64")/wineserver" -w 2>/dev/null || true
      touch "$WINEPREFIX/.tolmar-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Ends every Windows program of the prefix $WINEPREFIX and waits for its wineserver to
# write the registry and go: before a prefix of a test's own is removed.
end_wine_prefix() {
  local server
  server="$(dirname "$WINE64")/wineserver"
  "$server" -k 2>/dev/null || true
  "$server" -w 2>/dev/null || true
}
