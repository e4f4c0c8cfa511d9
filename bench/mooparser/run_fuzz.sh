#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target for parser.so's entry with clang (address and
# undefined-behaviour sanitizers) outside the normal build, and runs it.
# Usage: bench/mooparser/run_fuzz.sh [SECONDS] [SEED_FOLDER...]
# Needs clang and libclang-rt-14-dev. Work files go to ${FUZZ_OUT:-/tmp/mooparser-fuzz}.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-300}"
shift || true
out="${FUZZ_OUT:-/tmp/mooparser-fuzz}"
mkdir -p "$out/corpus"

# parser.so's sources: the POSIX message memory, and moo-format's main left out.
sources=()
for f in "$root"/mooparser/*.cpp; do
  case "${f##*/}" in
    MessageMemoryWindows.cpp | MooFormatMain.cpp) ;;
    *) sources+=("$f") ;;
  esac
done
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/mooparser" -I "$root/validator" \
  "${sources[@]}" "$here/fuzz_validate.cpp" -o "$out/fuzz_validate"

cd "$out"
./fuzz_validate -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/moo.dict" -print_final_stats=1 corpus "$@"
