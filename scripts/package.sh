#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package tolmar-editor_<version>_<arch>.deb from a Release build in
# build-package/ (no tests, no benchmarks) and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-package
"$root/scripts/setup.sh"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTOLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --parallel "$(nproc)"
rm -f "$out"/tolmar-editor_*.deb
cpack --config "$out/CPackConfig.cmake" -B "$out" >/dev/null
ls "$out"/tolmar-editor_*.deb
