#!/usr/bin/env bash
# Makes docs/editor.png, the README's picture: the lit editor with a tone on the main
# input and on the sidechain (both lamps on), as our test host shows the built VST3
# module. Re-run it whenever the art changes.
#
# Usage: tools/screenshot.sh [build folder]
#   The build folder (default build/screenshot) is configured here if it is new.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/screenshot}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    # The update check asks a port on this machine, which answers nothing: no badge.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAPHONE_LTO=OFF \
        -DTESSAPHONE_BUILD_BENCHMARKS=OFF -DTESSAPHONE_COMPANY_WEBSITE=http://127.0.0.1:18093
fi

cmake --build "$build" --parallel 4 --target TessaphoneEditorHost Tessaphone_VST3

source tests/editorhost/host.sh
start_host "$build/tests/TessaphoneEditorHost" \
           "$build/Tessaphone_artefacts/Release/VST3/Tessaphone.vst3" --signal

# A few ticks of the editor's timer with the signal running.
sleep 1
mkdir -p docs
import -window root -crop "480x640+$host_x+$host_y" +repage docs/editor.png
stop_host

echo "wrote docs/editor.png"
