#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up on the 40-line verb and opening the 1,000,000-line verb, side by side with the
# bare Qt + QScintilla window (qsci-floor) in one run, with screenshots of the first
# screen. Pin it to cores nothing else uses and compare within the run:
#
#   taskset -c 12,13,14 bench/app/floor-bench.sh [OUT] [-x 'before=/path/tolmar-editor {file}']
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/../shared/bench
out=${1:-/tmp/floor-bench}
shift || true
floor=$out/qsci-floor
mkdir -p "$out"
[ -x "$floor" ] || g++ -O2 -fPIC -o "$floor" "$bench/qsci-floor.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets) -lqscintilla2_qt6
exec "$bench/peer-bench.sh" -o "$out" -n 7 -p 2 \
  -x "ours=$here/build/tolmar-editor {file}" -x "qsci-floor=$floor {file}" "$@" \
  -f small.moo:9,big.moo:3
