#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a Windows user gets, in build-win64/dist/, and prints their paths:
#   tolmar-editor-<version>-win64.zip        a folder that runs where it is unpacked
#   tolmar-editor-<version>-win64-setup.exe  the installer (per user, no administrator)
#   tolmar-editor-<version>-source.tar.gz    the source of this very commit
# Builds the SDK and the editor first when needed. The version is the one in project() of
# CMakeLists.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

"$here/build.sh" --no-tests
b64="$root/build-win64"
b32="$root/build-win32"
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="tolmar-editor-$version"
dist="$b64/dist"
stage="$dist/$name-win64"
rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"

# The editor, its helpers and our validator library, side by side: the editor finds the
# library and the helpers in its own folder. moo-format.exe and moo-check.exe are the
# formatter and the check on the command line, as on Linux.
cp "$b64/tolmar-editor.exe" "$b64/tolmar-validator-host.exe" "$b64/parser.dll" "$stage/"
cp "$b64/moo-format.exe" "$b64/moo-check.exe" "$stage/"
# Their manual pages, as the .deb has them (with the version and date filled in).
mkdir -p "$stage/man"
released=$(sed -n 's/^set(TOLMAR_RELEASE_DATE "\{0,1\}\([0-9-]*\).*/\1/p' "$root/packaging/CMakeLists.txt")
for page in moo-format moo-check tolmar-editor; do
  sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/@TOLMAR_RELEASE_DATE@/$released/g" \
    "$root/packaging/man/$page.1.in" > "$stage/man/$page.1"
done
cp "$b32/tolmar-validator-host32.exe" "$stage/"
# Qt, QScintilla and the MinGW runtime they need.
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport qscintilla2_qt6; do
  cp "$TOLMAR_WIN_SDK/bin/$dll.dll" "$stage/"
done
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
done
# Plugins: the window system, the native look, and printing where Qt keeps it in a plugin.
# Qt looks for them in the executable's folder.
cp "$TOLMAR_WIN_SDK/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$TOLMAR_WIN_SDK"/plugins/styles/*.dll "$stage/styles/"
if [ -d "$TOLMAR_WIN_SDK/plugins/printsupport" ]; then
  mkdir -p "$stage/printsupport"
  cp "$TOLMAR_WIN_SDK"/plugins/printsupport/*.dll "$stage/printsupport/"
fi
# Qt's Dutch texts (Ja/Nee/Annuleren), found through qt.conf, which makes the program's
# folder Qt's prefix: translations/ beside the executable.
[ -f "$TOLMAR_WIN_SDK/translations/qtbase_nl.qm" ] &&
  cp "$TOLMAR_WIN_SDK/translations/qtbase_nl.qm" "$stage/translations/"
printf '[Paths]\nPrefix = .\n' > "$stage/qt.conf"
# The licences of what is shipped: LICENSE (the GPL 3) beside the licenses/ folder, whose
# README.txt says which text applies to which file.
[ -f "$root/LICENSE" ] && cp "$root/LICENSE" "$stage/LICENSE"
if [ -d "$root/packaging/licenses" ]; then
  mkdir -p "$stage/licenses"
  cp -r "$root/packaging/licenses/." "$stage/licenses/"
fi
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

rm -f "$dist/$name-win64.zip"
(cd "$dist" && zip -qr9 "$name-win64.zip" "$name-win64")

# The installer: every file of the folder, and its removal, listed for NSIS.
{
  find "$stage" -mindepth 1 -type d | sort | while read -r d; do
    rel=${d#"$stage"/}
    printf 'CreateDirectory "$INSTDIR\\%s"\n' "${rel//\//\\}"
  done
  find "$stage" -type f | sort | while read -r f; do
    rel=${f#"$stage"/}
    dir=$(dirname "$rel")
    [ "$dir" = . ] && out='$INSTDIR' || out="\$INSTDIR\\${dir//\//\\}"
    printf 'SetOutPath "%s"\nFile "%s"\n' "$out" "$f"
  done
} > "$dist/install-files.nsh"
{
  find "$stage" -type f | sort | while read -r f; do
    rel=${f#"$stage"/}
    printf 'Delete "$INSTDIR\\%s"\n' "${rel//\//\\}"
  done
  find "$stage" -mindepth 1 -type d | sort -r | while read -r d; do
    rel=${d#"$stage"/}
    printf 'RMDir "$INSTDIR\\%s"\n' "${rel//\//\\}"
  done
} > "$dist/uninstall-files.nsh"
license=()
[ -f "$root/LICENSE" ] && license=(-DLICENSE_FILE="$root/LICENSE")
# Windows versions have four numbers; "Apps & features" shows the size in KiB.
quad=$version
while [ "$(tr -cd . <<<"$quad" | wc -c)" -lt 3 ]; do quad=$quad.0; done
size=$(du -sk --apparent-size "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DVERSION_QUAD="$quad" -DOUTFILE="$dist/$name-win64-setup.exe" \
  -DFILES="$dist/install-files.nsh" -DUNFILES="$dist/uninstall-files.nsh" "${license[@]}" \
  -DICON="$root/packaging/windows/tolmar-editor.ico" -DESTIMATED_SIZE="$size" \
  "$root/packaging/windows/installer.nsi"

# The matching source, as the licences ask of a binary that is handed on.
git -C "$root" archive --format=tar.gz --prefix="$name/" -o "$dist/$name-source.tar.gz" HEAD

ls "$dist/$name-win64.zip" "$dist/$name-win64-setup.exe" "$dist/$name-source.tar.gz"
