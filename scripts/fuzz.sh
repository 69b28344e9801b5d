#!/usr/bin/env bash
# Fuzzes setStateInformation with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the crafted chunks in tests/fuzz/seeds.
# Usage: scripts/fuzz.sh [number of inputs, default 1000000] [more libFuzzer options]
# Needs clang and libclang-rt-dev (Debian); new inputs gather in build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-1000000}"
shift || true
dir=build/fuzz

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSAPHONE_BUILD_FUZZER=ON -DTESSAPHONE_LTO=OFF \
    -DTESSAPHONE_BUILD_TESTS=OFF -DTESSAPHONE_BUILD_BENCHMARKS=OFF \
    -DTESSAPHONE_COMPANY_WEBSITE=http://127.0.0.1:18093
cmake --build "$dir" --target TessaphoneStateFuzzer --parallel "$(nproc)"

mkdir -p "$dir/corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# A hang counts as a failure after 5 s; texts somewhat over the 64 KiB limit are tried too.
"$dir/tests/fuzz/TessaphoneStateFuzzer" -runs="$runs" -timeout=5 -max_len=70000 \
    -dict=tests/fuzz/state.dict -print_final_stats=1 -artifact_prefix="$dir/" \
    "$@" "$dir/corpus" tests/fuzz/seeds
