#!/usr/bin/env bash
# Builds the VST3 and VST 2 modules and installs them into ~/.vst3 and ~/.vst.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSAPHONE_COPY_PLUGINS=ON \
      -DTESSAPHONE_BUILD_TESTS=OFF -DTESSAPHONE_BUILD_BENCHMARKS=OFF "$@"
cmake --build build/release --parallel "$(nproc)" --target Tessaphone_VST3 Tessaphone_VST

echo "Installed: ~/.vst3/Tessaphone.vst3 and ~/.vst/Tessaphone.so"
