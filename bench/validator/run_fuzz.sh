#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target for the pipe protocol's decoders with clang (address and
# undefined-behaviour sanitizers) outside the normal build, and runs it.
# Usage: bench/validator/run_fuzz.sh [SECONDS] [SEED_FOLDER...]
# Needs clang and libclang-rt-14-dev. Work files go to ${FUZZ_OUT:-/tmp/validator-fuzz}.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-300}"
shift || true
out="${FUZZ_OUT:-/tmp/validator-fuzz}"
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/validator" \
  "$root/validator/ValidatorProtocol.cpp" "$here/fuzz_decoders.cpp" -o "$out/fuzz_decoders"

cd "$out"
./fuzz_decoders -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 corpus "$@"
