#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures (once) and builds the project in Release into build/; with "sanitizers", the
# suite under AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (optimised,
# with debug information, no benchmarks).
# Usage: scripts/build.sh [sanitizers]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=build
options=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = sanitizers ]; then
  dir=build-asan
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLMAR_SANITIZE=ON -DTOLMAR_BUILD_BENCH=OFF)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
