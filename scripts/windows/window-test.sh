#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packaged editor in a real window: the zip's tolmar-editor.exe under Wine on a private
# Xvfb display, typed at through XTEST (xdotool). It opens a verb with CR LF breaks and
# 8-bit bytes, gets a character typed at the end and Ctrl+S, and the saved bytes must keep
# both; the validator helper it starts must end when the editor is killed. Leaves a
# screenshot in build-win64/dist/screenshot-wine.png. Needs package.sh to have run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

dist="$root/build-win64/dist"
zip=$(ls "$dist"/tolmar-editor-*-win64.zip | head -1)
work=$(mktemp -d)
trap 'kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
exe=$(ls "$work"/*/tolmar-editor.exe)

start_xvfb 1024x768x24
export WINEPREFIX=$TOLMAR_WINEPREFIX
wine_prefix

verb="$work/verb.moo"
printf 'a\r\n\xe9b\r\n' > "$verb"
"$WINE64" "$exe" "Z:${verb//\//\\}" >/dev/null 2>&1 &
editor=$!
window=""
wait_for 60 xdotool search --name "Tolmar Editor - " >/dev/null
window=$(xdotool search --name "Tolmar Editor - " | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" x
xdotool key --window "$window" ctrl+s
expected=$(printf 'a\r\n\xe9bx\r\n' | od -An -tx1 | tr -d ' \n')
saved() { [ "$(od -An -tx1 "$verb" | tr -d ' \n')" = "$expected" ]; }
if wait_for 30 saved; then echo "saved bytes: CR LF and the 8-bit byte kept"; else
  echo "FAIL: saved bytes are $(od -An -tx1 "$verb")" >&2; exit 1; fi
import -window root "$dist/screenshot-wine.png"
echo "screenshot: $dist/screenshot-wine.png"

# The live check has started the helper (from this unpacked folder); killing the editor
# must end it too.
helper_pattern="$(basename "$work").*tolmar-validator-host"
wait_for 30 pgrep -f "$helper_pattern" >/dev/null
kill -KILL "$editor"
if wait_for 30 bash -c "! pgrep -f '$helper_pattern' >/dev/null"; then
  echo "helper ended with the editor"
else
  echo "FAIL: the helper outlived the editor" >&2; exit 1
fi
