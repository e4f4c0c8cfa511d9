#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, in a Wine prefix of its own: a silent install (/S) gives the
# files, the Start-menu entry and the .moo file type; the installed editor opens a verb; a
# silent uninstall leaves none of them behind. Needs package.sh to have run.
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
kill "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true
echo "installed editor opened the verb"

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
