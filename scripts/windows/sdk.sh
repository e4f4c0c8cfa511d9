#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows SDK the cross build needs: Qt (qtbase) and QScintilla for
# x86_64-w64-mingw32, from Debian's own source packages, into a cache folder outside the
# repository. A second run finds the finished SDK and does nothing.
#
#   TOLMAR_WIN_SDK   where the SDK goes (default: ~/.cache/tolmar-editor/win-sdk)
#   JOBS             parallel compile jobs (default: all cores)
#
# The first run takes about an hour and a quarter on two cores (qtbase is most of it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
. "$here/env.sh"

if [ -f "$TOLMAR_WIN_SDK/.complete" ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev cmake ninja-build dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Debian's source packages need deb-src entries: the same archives as the machine's own
# binary entries.
srclist=/etc/apt/sources.list.d/tolmar-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$srclist" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tolmar-deb-src.list >/dev/null
  fi
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  [ ${#missing[@]} -gt 0 ] && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work="$TOLMAR_WIN_SDK.work"
prefix="$TOLMAR_WIN_SDK"
mkdir -p "$work" "$prefix"
cd "$work"
nice_cmd=(nice -n 10)
start=$(date +%s)

# The host Qt supplies moc, rcc and uic; the Windows Qt must be the same version, so take
# the source of the version that is installed.
qtver=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ ! -d qtbase ]; then
  rm -rf src && mkdir src && (cd src && apt-get source -qq --download-only "qt6-base=$qtver")
  dpkg-source -q -x src/qt6-base_*.dsc qtbase
  # Qt 6.4 compiles its DirectWrite font engine only with direct2d, but PrintSupport and the
  # windows platform plugin use it whenever directwrite is on.
  patch -d qtbase -p1 < "$here/qtbase-no-direct2d.patch"
fi
svgver=$(dpkg-query -W -f='${Version}' qt6-svg-dev 2>/dev/null || echo "")
# Qt SVG is optional: the archive does not always carry its source. Without it the Windows
# build draws its pictures from images rendered on the build machine.
if [ ! -d qtsvg ] && [ ! -f qtsvg.unavailable ]; then
  rm -rf src-svg && mkdir src-svg
  if (cd src-svg && apt-get source -qq --download-only "qt6-svg${svgver:+=$svgver}"); then
    dpkg-source -q -x src-svg/qt6-svg_*.dsc qtsvg
  else
    echo "Qt SVG source not available; the SDK is built without it"
    touch qtsvg.unavailable
  fi
fi
if [ ! -d qsci ]; then
  rm -rf src-qsci && mkdir src-qsci && (cd src-qsci && apt-get source -qq --download-only qscintilla2)
  dpkg-source -q -x src-qsci/qscintilla2_*.dsc qsci
fi

# The SDK keeps its own copy of the toolchain file: Qt's installed toolchain refers to it.
cp "$here/mingw64.cmake" "$prefix/mingw64.cmake"
toolchain="$prefix/mingw64.cmake"
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# OpenGL, D-Bus, networking and SQL are not used. The tablet headers are not in Debian's
# source. FreeType is bundled because the offscreen platform plugin needs it on Windows.
if [ ! -f build-qt/build.ninja ]; then
  "${nice_cmd[@]}" cmake -G Ninja -S qtbase -B build-qt \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTOLMAR_WIN_PREFIX="$prefix" "${host[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=ON \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_direct2d1_1=OFF
fi
"${nice_cmd[@]}" ninja -C build-qt -j"$JOBS"
cmake --install build-qt >/dev/null

# Qt SVG, built against the Windows qtbase just installed.
if [ -d qtsvg ]; then
"${nice_cmd[@]}" cmake -G Ninja -S qtsvg -B build-svg \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" "${host[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
"${nice_cmd[@]}" ninja -C build-svg -j"$JOBS"
cmake --install build-svg >/dev/null
fi

# QScintilla, from the source list of its qmake project.
mkdir -p qsci-cmake
{ echo 'set(QSCI_PRO_SOURCES'
  awk '/^SOURCES *=/{f=1;next} f{gsub(/\\/,""); gsub(/^[ \t]+|[ \t]+$/,""); if($0==""){f=0;next}; print "    "$0}' qsci/src/qscintilla.pro
  echo '    qsciprinter.cpp)'; } > qsci-cmake/sources.cmake
cp "$here/qscintilla.cmake" qsci-cmake/CMakeLists.txt
"${nice_cmd[@]}" cmake -G Ninja -S qsci-cmake -B build-qsci -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DTOLMAR_WIN_PREFIX="$prefix" "${host[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DQSCI_SRC="$work/qsci/src" -DQt6_DIR="$prefix/lib/cmake/Qt6"
"${nice_cmd[@]}" ninja -C build-qsci -j"$JOBS"
cmake --install build-qsci >/dev/null

# Qt's own Dutch translation of its dialogs, as the Linux build takes it from Debian.
mkdir -p "$prefix/translations"
tr_deb=$(cd "$work" && apt-get download -qq qt6-translations-l10n 2>/dev/null && ls qt6-translations-l10n_*.deb | head -1) || true
if [ -n "${tr_deb:-}" ]; then
  rm -rf tr && dpkg-deb -x "$tr_deb" tr
  find tr -name 'qtbase_nl.qm' -exec cp {} "$prefix/translations/" \;
fi

echo "$qtver $(date -u +%FT%TZ) $(( $(date +%s) - start ))s" > "$prefix/.complete"
echo "Windows SDK ready in $prefix ($(( ($(date +%s) - start) / 60 )) min)"
