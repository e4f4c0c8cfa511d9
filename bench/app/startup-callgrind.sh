#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up on the 40-line verb in instructions (callgrind), beside the bare Qt + QScintilla
# window (qsci-floor): stable where wall-clock figures are not, on a loaded machine. Each
# program runs on a private Xvfb with an empty home until it has long been idle and is then
# ended. For our editor the count is also given up to the live check's first answer: the
# fault marks arrive from the helper some 0.4 s after the window was shown, and what they
# cost (the marked lines painted again) is no part of starting.
#
#   taskset -c 5 bench/app/startup-callgrind.sh [OUT] [EDITOR...]
#
# EDITOR defaults to build/tolmar-editor; name several (a copy of an earlier build, say) to
# count them in one go. Profiles stay in OUT (default /tmp/startup-callgrind) for
# callgrind_annotate.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/../shared/bench
out=${1:-/tmp/startup-callgrind}
shift || true
editors=("$@")
[ ${#editors[@]} -gt 0 ] || editors=("$here/build/tolmar-editor")
mkdir -p "$out"
floor=$out/qsci-floor
[ -x "$floor" ] || g++ -O2 -fPIC -o "$floor" "$bench/qsci-floor.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets) -lqscintilla2_qt6
verb=$out/files/small.moo
[ -f "$verb" ] || python3 "$bench/gen-moo.py" "$out/files" >/dev/null

number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
display=:$number
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
sleep 1

# count NAME PROGRAM [VALGRIND OPTION]: total instructions, and those after the option's
# dump point if it has one.
count() {
  local name=$1 program=$2 option=${3:-}
  local home=$out/home-$name
  rm -rf "$home" "$out/$name.cg"*
  mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/run"
  chmod 700 "$home/run"
  env DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 \
    QT_ACCESSIBILITY=0 valgrind --tool=callgrind --callgrind-out-file="$out/$name.cg" \
    ${option:+"$option"} "$program" "$verb" >/dev/null 2>"$out/$name.err" &
  local pid=$!
  sleep 10
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  local total after=0
  total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$name.err")
  if [ -f "$out/$name.cg.1" ]; then
    after=$(callgrind_annotate "$out/$name.cg" 2>/dev/null |
      sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
  fi
  echo "$total $after"
}

read -r floorTotal _ < <(count floor "$floor")
awk -v t="$floorTotal" 'BEGIN { printf "%-40s %6.1f M\n", "qsci-floor", t / 1e6 }'
i=0
for editor in "${editors[@]}"; do
  i=$((i + 1))
  read -r total after < <(count "editor$i" "$editor" \
    "--dump-before=TSynFaultMarks::setDiagnostics*")
  awk -v e="$editor" -v t="$total" -v a="$after" -v f="$floorTotal" 'BEGIN {
    printf "%-40s %6.1f M (%.2fx); until the live check answers %.1f M (%.2fx)\n",
      e, t / 1e6, t / f, (t - a) / 1e6, (t - a) / f }'
done
