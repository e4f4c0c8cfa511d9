#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs' and libraries' resources, read back with wrestool (icoutils): the
# version information of the project's version, the manifest, and the icons (the editor's
# own and the .moo document's). Leaves the editor's icons, extracted, in OUTDIR.
#
#   WindowsResourcesTest.sh VERSION OUTDIR EDITOR.exe PROGRAM.exe... -- LIBRARY.dll...
set -euo pipefail
version=$1 out=$2; shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v wrestool >/dev/null || { echo "wrestool (icoutils) not installed"; exit 77; }

# The strings of the version resource, one a line.
version_strings() {
  wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n'
}
check() {
  local file=$1 kind=$2 name strings manifest
  name=$(basename "$file")
  strings=$(version_strings "$file")
  for line in "ProductName" "Tolmar Editor" "FileVersion" "ProductVersion" "$version" \
      "CompanyName" "Tolmar MOO" "FileDescription" "LegalCopyright" "$name"; do
    grep -qxF "$line" <<<"$strings" || fail "$name: version information lacks '$line'"
  done
  manifest=$(wrestool -x --raw --type=24 --name="$([ "$kind" = dll ] && echo 2 || echo 1)" "$file")
  for part in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2' \
      '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true' \
      'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
      '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    grep -qF "$part" <<<"$manifest" || fail "$name: the manifest lacks $part"
  done
  if [ "$kind" = exe ]; then
    wrestool -l --type=14 --name=1 "$file" | grep -q group_icon || fail "$name: no icon"
  fi
  echo "$name: version $version, manifest, $([ "$kind" = exe ] && echo icon || echo 'no icon')"
}

editor=$1
check "$editor" exe
wrestool -l --type=14 --name=2 "$editor" | grep -q group_icon || fail "no .moo document icon"
shift
kind=exe
for file in "$@"; do
  if [ "$file" = -- ]; then kind=dll; continue; fi
  check "$file" $kind
done

# The editor's icons as Explorer would take them, and their images as PNG.
rm -rf "$out" && mkdir -p "$out"
wrestool -x --type=14 --name=1 -o "$out/tolmar-editor.ico" "$editor"
wrestool -x --type=14 --name=2 -o "$out/moo-document.ico" "$editor"
for ico in "$out"/*.ico; do
  icotool -x -o "$out" "$ico"
  [ -n "$(ls "$out"/"$(basename "$ico" .ico)"_*256x256*.png 2>/dev/null)" ] ||
    fail "no 256 px image in $(basename "$ico")"
done
echo "icons extracted from $(basename "$editor"): $out"
