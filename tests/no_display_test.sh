#!/usr/bin/env bash
# Tests that open no window must never connect to an X server: not to one on :0, where JUCE
# looks when DISPLAY is unset, nor to the one that DISPLAY names. This starts an Xvfb of its
# own on the first free display (:0 on a clean machine), which logs every client that
# connects, and runs each test program with DISPLAY naming that server.
#
# Usage: no_display_test.sh <folder> <program> <test spec> [<program> <test spec>]...
set -euo pipefail

dir="$1"
shift
mkdir -p "$dir"
log="$dir/xvfb.log"
rm -f "$dir/display.number"

setsid Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -audit 4 \
    3> "$dir/display.number" < /dev/null > "$log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true' EXIT

for _ in $(seq 1 100); do
    grep -qx "[0-9]\+" "$dir/display.number" 2> /dev/null && break
    kill -0 "$server" 2> /dev/null || break
    sleep 0.1
done

if ! grep -qx "[0-9]\+" "$dir/display.number" 2> /dev/null; then
    echo "Xvfb did not start:"
    cat "$log"
    exit 1
fi

display=":$(cat "$dir/display.number")"
connections() { grep -c " connected from " "$log" || true; }

# A client of our own first, to see that the server logs it.
xwd -root -silent -display "$display" > /dev/null

if [ "$(connections)" != 1 ]; then
    echo "The X server on $display does not log its clients:"
    cat "$log"
    exit 1
fi

while [ $# -ge 2 ]; do
    echo "== $(basename "$1") $2, with DISPLAY=$display"
    DISPLAY="$display" "$1" "$2"
    shift 2
done

if [ "$(connections)" != 1 ]; then
    echo "The test programs connected to the X server on $display:"
    grep " connected from " "$log" | tail -n +2
    exit 1
fi

echo "No test program connected to the X server on $display."
