#!/usr/bin/env bash
# Drives the built editor on a private X server, typing through XTEST (xdotool), and judges
# what the user gets: the bytes saved.
#   - Ctrl+Space completes a prefix that only one word has ("endwh" -> "endwhile").
#   - Enter and Tab typed while a call tip is open insert what they always insert: a new
#     line indented like the one above, and blanks to the next tab stop.
# Usage: mooaids_keys.sh EDITOR. Exits 77 (skipped) without Xvfb or xdotool.
set -euo pipefail

editor=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds (20 s at most).
wait_for() {
  local deadline=$((SECONDS + 20))
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "timed out waiting for: $*"; return 1; fi
    sleep 0.05
  done
}

# A display number of its own: Xvfb picks a free one and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

verb="$work/verb.moo"
printf 'x = 1;\n' >"$verb"
QT_QPA_PLATFORM=xcb "$editor" "$verb" &
app_pid=$!
wait_for xdotool search --onlyvisible --name "^Tolmar Editor - "
window=$(xdotool search --onlyvisible --name "^Tolmar Editor - " | head -n1)
xdotool windowfocus --sync "$window"

# The editor's windows on screen: the main window, and a call tip while one shows.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
tip_shown() { [ "$(windows)" -gt "$base" ]; }
tip_gone() { [ "$(windows)" -le "$base" ]; }

keys() { xdotool key --clearmodifiers --delay 40 "$@"; }
type_text() { xdotool type --clearmodifiers --delay 40 "$1"; }

keys ctrl+End Return
type_text "endwh"
keys ctrl+space
keys Return
base=$(windows)
type_text "  y = notify("
wait_for tip_shown
keys Return
type_text "player,"
keys Return
type_text "z = tostr("
wait_for tip_shown
keys Tab
type_text "1);"
wait_for tip_gone
keys ctrl+s

expected=$'x = 1;\nendwhile\n  y = notify(\n  player,\n  z = tostr(  1);\n'
saved() { [ "$(cat "$verb"; printf x)" = "${expected}x" ]; }
if ! wait_for saved; then
  echo "saved text differs:"
  od -c "$verb" | head -n 20
  exit 1
fi
echo "ok"
