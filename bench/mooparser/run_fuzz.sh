#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of the validator library with clang (address and
# undefined-behaviour sanitizers) outside the normal build, from the project's sources,
# and runs one of them.
# Usage: bench/mooparser/run_fuzz.sh [validate|format] [SECONDS] [SEED_FOLDER...]
#   validate: parser.so's exported entry; format: the formatter (format twice, places).
# Needs clang and libclang-rt-14-dev. Work files go to ${FUZZ_OUT:-/tmp/mooparser-fuzz}.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
target="${1:-validate}"
seconds="${2:-300}"
shift 2 || shift $#
case "$target" in
  validate|format) ;;
  *) echo "usage: $0 [validate|format] [SECONDS] [SEED_FOLDER...]" >&2; exit 2 ;;
esac
out="${FUZZ_OUT:-/tmp/mooparser-fuzz}/$target"
mkdir -p "$out/corpus"

# The library's sources for this system: the POSIX halves of the system pairs, and not
# moo-format's own files.
sources=()
for f in "$root"/mooparser/*.cpp; do
  case "$(basename "$f")" in
    *Windows.cpp|MooFormatMain.cpp|MooFormatIo*.cpp) ;;
    *) sources+=("$f") ;;
  esac
done

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/mooparser" -I "$root/validator" -pthread \
  "${sources[@]}" "$here/fuzz_$target.cpp" -o "$out/fuzz_$target"

cd "$out"
"./fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/moo.dict" -print_final_stats=1 corpus "$@"
