#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, in a Wine prefix of its own: a silent install (/S) gives the
# files, the Start-menu entry, the .moo file type and the uninstall entry's fields; the
# installed editor opens a verb; uninstalling while it runs shows a message and keeps
# everything (screenshot build-win64/dist/screenshot-wine-uninstall-running.png);
# moo-format.exe runs alone; a silent uninstall leaves nothing behind. Needs package.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

setup=$(ls "$root"/build-win64/dist/tolmar-editor-*-win64-setup.exe | head -1)
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
trap 'end_wine_prefix; kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
reg_has() { "$WINE64" reg query "$1" >/dev/null 2>&1; }

start_xvfb 1024x768x24
wine_prefix

user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x Public | head -1)
home="$WINEPREFIX/drive_c/users/$user"
programs="$home/AppData/Local/Programs/Tolmar Editor"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tolmar Editor.lnk"

"$WINE64" "$setup" /S
[ -f "$programs/tolmar-editor.exe" ] || fail "editor not installed"
[ -f "$shortcut" ] || fail "no Start-menu entry"
reg_has 'HKCU\Software\Classes\.moo' || fail "no .moo file type"
"$WINE64" reg query 'HKCU\Software\Classes\TolmarEditor.moo' /ve | tr -d '\r' | grep -q 'MOO code' ||
  fail "file type not named MOO code"
"$WINE64" reg query 'HKCU\Software\Classes\TolmarEditor.moo\shell\open\command' /ve |
  grep -q 'tolmar-editor.exe' || fail "file type not opened by the editor"
echo "installed: files, Start-menu entry, .moo file type"

# The installed editor opens a verb (its caption names the file).
verb="$WINEPREFIX/drive_c/verb.moo"
printf 'return 1;\r\n' > "$verb"
"$WINE64" "$programs/tolmar-editor.exe" 'C:\verb.moo' >/dev/null 2>&1 &
editor=$!
wait_for 60 xdotool search --name 'Tolmar Editor - C:.verb.moo' >/dev/null ||
  fail "the installed editor did not open the verb"
echo "installed editor opened the verb"

# "Apps & features": the uninstall entry's fields, the .moo type's icon the editor's second.
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TolmarEditor'
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
value() { "$WINE64" reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "Tolmar MOO" ] || fail "Publisher is '$(value Publisher)'"
value DisplayIcon | grep -q 'tolmar-editor.exe,0$' || fail "DisplayIcon is '$(value DisplayIcon)'"
kib=$(( $(value EstimatedSize) ))
[ "$kib" -gt 10000 ] || fail "EstimatedSize is '$(value EstimatedSize)'"
"$WINE64" reg query 'HKCU\Software\Classes\TolmarEditor.moo\DefaultIcon' /ve | grep -q 'tolmar-editor.exe,-2' ||
  fail "the .moo file type has not the document icon"
echo "uninstall entry: version $version, publisher, icon, $kib KiB"

# While the editor runs, the uninstaller says so and, cancelled, removes nothing.
"$WINE64" "$programs/uninstall.exe" >/dev/null 2>&1 &
wait_for 60 xdotool search --name '^Tolmar Editor-de' >/dev/null ||
  fail "no message from the uninstaller while the editor runs"
box=$(xdotool search --name '^Tolmar Editor-de' | head -1)
sleep 1
import -window root "$root/build-win64/dist/screenshot-wine-uninstall-running.png"
echo "screenshot: $root/build-win64/dist/screenshot-wine-uninstall-running.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Escape
gone() { ! xdotool search --name '^Tolmar Editor-de' >/dev/null; }
wait_for 30 gone || fail "the uninstaller's message did not close"
sleep 2
[ "$(ls "$programs" | wc -l)" -ge 13 ] || fail "files removed while the editor ran: $(ls "$programs")"
[ -f "$shortcut" ] || fail "Start-menu entry removed while the editor ran"
for key in 'HKCU\Software\Classes\.moo' 'HKCU\Software\Classes\TolmarEditor.moo' "$entry"; do
  reg_has "$key" || fail "registry key removed while the editor ran: $key"
done
echo "uninstall refused while the editor runs: everything kept"
kill "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true

# moo-format.exe runs alone, copied to a folder whose name the ANSI code page cannot hold,
# reads a file named so, and takes a 0x1A byte on standard input as any other byte.
greek="$WINEPREFIX/drive_c/Ελληνικά"
mkdir -p "$greek"
cp "$programs/moo-format.exe" "$greek/"
printf 'IF(a) x=1.50; ENDIF\r\n' > "$greek/ρήμα.moo"
listed=$(LC_ALL=C.UTF-8 "$WINE64" "$greek/moo-format.exe" 'C:\Ελληνικά\ρήμα.moo' | od -An -tx1 | tr -d ' \n')
[ "$listed" = "$(printf 'if (a)\n  x = 1.5;\nendif\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "moo-format alone in a Greek folder gave $listed"
piped=$(printf 'x=1;\r\n"a\x1ab";\r\ny=2;\r\n' | LC_ALL=C.UTF-8 "$WINE64" "$greek/moo-format.exe" |
  od -An -tx1 | tr -d ' \n')
[ "$piped" = "$(printf 'x = 1;\n"a\x1ab";\ny = 2;\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "moo-format read standard input as $piped"
rm -rf "$greek"
echo "moo-format alone: a Greek path and a 0x1A byte on standard input"

# The uninstaller copies itself away and runs from there; wait for the folder to go.
"$WINE64" "$programs/uninstall.exe" /S
wait_for 120 test ! -e "$programs" || fail "files left behind: $(ls -R "$programs")"
[ ! -e "$shortcut" ] || fail "Start-menu entry left behind"
for key in 'HKCU\Software\Classes\.moo' 'HKCU\Software\Classes\TolmarEditor.moo' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TolmarEditor'; do
  ! reg_has "$key" || fail "registry key left behind: $key"
done
echo "uninstalled: nothing left behind"
