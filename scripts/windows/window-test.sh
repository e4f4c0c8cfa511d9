#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packaged editor in a real window: the zip's tolmar-editor.exe under Wine on a private
# Xvfb display, typed at through XTEST (xdotool). It opens a verb with CR LF breaks and
# 8-bit bytes, gets a character typed at the end and Ctrl+S, and the saved bytes must keep
# both; the validator helper it starts must end when the editor is killed. Then, with the
# 32-bit stdcall stand-in library (build-win32/stdcall/parser.dll) in parser.dll's place,
# "Controleer Syntax", reached from the keyboard, must show the library's message in its
# box, answered by the 32-bit helper, which must end with the editor too. Leaves the
# screenshots build-win64/dist/screenshot-wine.png (after the save) and
# screenshot-wine-check.png (the box). Needs package.sh to have run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

dist="$root/build-win64/dist"
zip=$(ls "$dist"/tolmar-editor-*-win64.zip | head -1)
work=$(mktemp -d)
trap '[ -n "${WINEPREFIX:-}" ] && end_wine_prefix; kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
exe=$(ls "$work"/*/tolmar-editor.exe)

start_xvfb 1024x768x24
# A Wine prefix of its own, made afresh, as a user's would be.
export WINEPREFIX=$work/wine
wine_prefix
# Wine has no Courier New, which every Windows has: the metric-compatible face stands in,
# so that the screenshot shows what a Windows user sees.
"$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' \
  /d 'Liberation Mono' /f >/dev/null 2>&1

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
# The menu bar from the keyboard, a blind user's way to the commands: F10, and Alt pressed
# and released alone, open it on "Bestand"; Down opens that menu on "Nieuw", two more pass
# "Openen" to "Opslaan". Each time a letter typed first must reach the file.
for opener in F10 alt; do
  letter=$([ "$opener" = F10 ] && echo y || echo z)
  xdotool key --window "$window" ctrl+End
  xdotool type --window "$window" "$letter"
  sleep 0.3
  xdotool key --window "$window" "$opener"
  sleep 0.5
  xdotool key --window "$window" Down
  sleep 0.3
  xdotool key --window "$window" Down Down Return
  expected=$(printf 'a\r\n\xe9bx%s\r\n' "$( [ "$opener" = F10 ] && echo y || echo yz )" |
    od -An -tx1 | tr -d ' \n')
  if wait_for 30 saved; then echo "menu bar opened by $opener: Bestand > Opslaan saved"; else
    echo "FAIL: $opener did not reach Bestand > Opslaan; saved bytes are $(od -An -tx1 "$verb")" >&2
    exit 1; fi
done
import -window root "$dist/screenshot-wine.png"
echo "screenshot: $dist/screenshot-wine.png"

# The live check has started the helper (from this unpacked folder); killing the editor
# must end it too.
helper_pattern="$(basename "$work").*tolmar-validator-host"
# (A function, not bash -c: pgrep -f would find the pattern in that shell's own command line.)
no_helper() { ! pgrep -f "$1" >/dev/null; }
# Wine leaves a process stuck in its own start-up for good when the program that started
# it is killed meanwhile (a Windows helper starts within milliseconds): the helpers are
# given a few seconds to be up before the editor is killed.
ends_with_editor() {
  wait_for 30 pgrep -f "$1" >/dev/null || { echo "FAIL: no helper $1 started" >&2; exit 1; }
  sleep 5
  { kill -KILL "$editor" && wait "$editor"; } 2>/dev/null || true
  if wait_for 30 no_helper "$1"; then
    echo "helper ended with the editor"
  else
    echo "FAIL: the helper outlived the editor" >&2; exit 1
  fi
}
ends_with_editor "$helper_pattern.exe"

# A 32-bit stdcall library: the editor reads its PE header and starts the 32-bit helper.
cp "$root/build-win32/stdcall/parser.dll" "$(dirname "$exe")/parser.dll"
verb32="$work/stdcall.moo"
printf 'return 1;\r\nfout;\r\n' > "$verb32"
"$WINE64" "$exe" "Z:${verb32//\//\\}" >/dev/null 2>&1 &
editor=$!
wait_for 60 xdotool search --name "Tolmar Editor - .*stdcall.moo" >/dev/null ||
  { echo "FAIL: the editor did not open $verb32" >&2; exit 1; }
window=$(xdotool search --name "Tolmar Editor - .*stdcall.moo" | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# Ctrl+Tab leaves the text for the first button; "Controleer Syntax" is the seventh.
sleep 1
xdotool key --window "$window" ctrl+Tab
for _ in 1 2 3 4 5 6; do xdotool key --window "$window" Tab; done
xdotool key --window "$window" space
wait_for 30 xdotool search --name "^Code bevat fouten$" >/dev/null ||
  { echo "FAIL: no box \"Code bevat fouten\" after Controleer Syntax" >&2; exit 1; }
box=$(xdotool search --name "^Code bevat fouten$" | head -1)
# A message box copies its text with Ctrl+C; Wine hands the clipboard to X.
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" ctrl+c
copied() { xclip -selection clipboard -o 2>/dev/null | tr -d '\r' | grep -q 'Regel 2: 32-bit stdcall fout'; }
if wait_for 10 copied; then echo "32-bit library answered through the 32-bit helper"; else
  echo "FAIL: box text is '$(xclip -selection clipboard -o 2>/dev/null)'" >&2; exit 1; fi
pgrep -f "$helper_pattern"32.exe >/dev/null || { echo "FAIL: the 32-bit helper is not running" >&2; exit 1; }
import -window root "$dist/screenshot-wine-check.png"
xdotool key --window "$box" Return
ends_with_editor "$helper_pattern"32.exe
