#!/usr/bin/env bash
# Builds and runs every test: once as shipped, once with JUCE 8 and clang (when
# ../shared holds JUCE 8), and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs="$(nproc)"

# run_suite <build folder> <build type> [cmake arguments...]
run_suite()
{
    local dir="$1" type="$2"; shift 2
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@"
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
}

run_suite build/tests Release

# JUCE 8, the framework of the Windows and macOS builds, with the other compiler. It is
# installed into the build tree from the archive beside the project, once, and reused.
juce8_version="8.0.12"
juce8_archive="../shared/juce/juce-$juce8_version.tar.gz"
juce8_dir="$PWD/build/juce-$juce8_version"

if [ -f "$juce8_archive" ]; then
    if [ ! -f "$juce8_dir/install/lib/cmake/JUCE-$juce8_version/JUCEConfig.cmake" ]; then
        rm -rf "$juce8_dir"
        mkdir -p "$juce8_dir"
        tar -xzf "$juce8_archive" -C "$juce8_dir"
        cmake -S "$juce8_dir/JUCE-$juce8_version" -B "$juce8_dir/build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_INSTALL_PREFIX="$juce8_dir/install"
        cmake --build "$juce8_dir/build" --parallel "$jobs"
        cmake --install "$juce8_dir/build"
    fi

    # Without link-time optimisation, to keep the run short: the JUCE 7 suite builds with it.
    run_suite build/juce8 Release -DCMAKE_PREFIX_PATH="$juce8_dir/install" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DTESSAPHONE_LTO=OFF -DTESSAPHONE_BUILD_BENCHMARKS=OFF
else
    echo "JUCE $juce8_version suite skipped: $juce8_archive not found"
fi

sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# At -O1, as the sanitizers' authors advise, with line tables for the reports: JUCE's -O3
# with the checks compiled in was the slowest build of the whole run.
run_suite build/sanitizers RelWithDebInfo -DTESSAPHONE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTESSAPHONE_LTO=OFF
