#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR under /usr, as the package does, and checks
# the result: the file layout, the desktop entry, the AppStream metadata and the MIME
# type with the desktop's own tools, then starts the installed editor through its bin link
# on a verb file and checks that it found its validator library.
#
#   InstallTest.sh CMAKE BUILD_DIR PROBE_LIBRARY APP_ID
set -euo pipefail
cmake=$1 build=$2 probe=$3 id=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

stage=$tmp/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
private=usr/libexec/tolmar-editor

# Everything outside the private folder, exactly; the private folder holds at least the
# executable and the library, and whatever helper programs they start.
sizes=(16 22 24 32 48 64 128 256)
expected=(
  usr/bin/moo-check
  usr/bin/moo-format
  usr/bin/tolmar-editor
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/mime/packages/tolmar-editor.xml
  usr/share/doc/tolmar-editor/copyright
  usr/share/doc/tolmar-editor/changelog.gz
  usr/share/man/man1/tolmar-editor.1.gz
  usr/share/man/man1/moo-format.1.gz
  usr/share/man/man1/moo-check.1.gz
  usr/share/man/nl/man1/tolmar-editor.1.gz
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for n in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${n}x$n/apps/$id.png"); done
actual=$(cd "$stage" && find . ! -type d ! -path "./$private/*" | sed 's|^\./||' | sort)
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual") \
  || fail "installed files outside $private differ from the expected layout (- expected, + installed)"
[ -x "$stage/$private/tolmar-editor" ] || fail "$private/tolmar-editor is missing or not executable"
[ -f "$stage/$private/parser.so" ] || fail "$private/parser.so is missing"
[ -x "$stage/$private/tolmar-validator-host" ] || fail "$private/tolmar-validator-host is missing"

[ "$(printf 'IF(a) x=1.50; ENDIF\n' | "$usr/bin/moo-format")" = $'if (a)\n  x = 1.5;\nendif' ] \
  || fail "the installed moo-format does not format"

link=$(readlink "$usr/bin/tolmar-editor") || fail "bin/tolmar-editor is not a symlink"
[ "${link#/}" = "$link" ] || fail "bin/tolmar-editor points to an absolute path: $link"
[ "$(readlink -f "$usr/bin/tolmar-editor")" = "$(readlink -f "$stage/$private/tolmar-editor")" ] \
  || fail "bin/tolmar-editor does not lead to the executable: $link"

# Each theme PNG has the size of its folder (width and height from the IHDR chunk).
for n in "${sizes[@]}"; do
  png=$usr/share/icons/hicolor/${n}x$n/apps/$id.png
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "${n}x$n icon is ${w}x$h"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

XDG_DATA_DIRS=$usr/share desktop-file-validate "$usr/share/applications/$id.desktop" \
  || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }

# The MIME database built from the installed definition maps *.moo to the type that the
# desktop entry opens.
update-mime-database "$usr/share/mime"
grep -q ':text/x-moo:\*\.moo' "$usr/share/mime/globs2" || fail "*.moo is not text/x-moo"
grep -qx 'MimeType=text/x-moo;' "$usr/share/applications/$id.desktop" || fail "the entry does not open text/x-moo"

# --prefix without DESTDIR gives the same tree (less the MIME caches made above).
"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
diff <(cd "$tmp/prefix" && find . ! -type d | sort) \
     <(cd "$usr" && find . ! -type d \( ! -path './share/mime/*' -o -path './share/mime/packages/*' \) | sort) \
  || fail "--prefix install differs from the DESTDIR install"

# The installed editor, started through its link from elsewhere, on a verb with an error.
printf 'if (args)\n  return 1;\n' >"$tmp/verb.moo"
cp "$tmp/verb.moo" "$tmp/verb.orig"
(cd / && QT_QPA_PLATFORM=offscreen LD_PRELOAD=$probe XDG_STATE_HOME="$tmp/state" \
   TOLMAR_PROBE_ICON="$usr/share/icons/hicolor/48x48/apps/$id.png" \
   "$usr/bin/tolmar-editor" "$tmp/verb.moo") >"$tmp/probe.out" \
  || { cat "$tmp/probe.out"; fail "the installed editor did not run to its end"; }
cat "$tmp/probe.out"
expect() { grep -qxF "$1" "$tmp/probe.out" || fail "the installed editor did not report '$1'"; }
expect "caption: Tolmar Editor - $tmp/verb.moo"
expect "desktop-id: $id"
expect "window-icon: same as the theme icon"
expect "check-syntax: enabled"
expect "box-title: Code bevat fouten"
grep -q '^box-text: .' "$tmp/probe.out" || fail "the check showed no message"
cmp -s "$tmp/verb.moo" "$tmp/verb.orig" || fail "the verb file was written"
echo "installed layout, metadata and editor OK"
