#!/usr/bin/env bash
# Tests that open no window must never connect to an X server: not to one on :0, where JUCE
# looks when DISPLAY is unset, nor to the one that DISPLAY names. This starts an X server of
# its own on the first free display from :0 up (:0 on a clean machine), which logs every
# client that connects, and runs each test program with DISPLAY naming that server.
#
# Usage: no_display_test.sh <folder> <program> <test spec> [<program> <test spec>]...
set -euo pipefail

dir="$1"
shift
fixture="$(dirname "$0")/xvfb_fixture.sh"

bash "$fixture" start "$dir" 0
trap 'bash "$fixture" stop "$dir"' EXIT

display="$(cat "$dir/display")"
connections() { grep -c " connected from " "$dir/xvfb.log" || true; }

# A client of our own first, to see that the server logs it.
xwd -root -silent -display "$display" > /dev/null

if [ "$(connections)" != 1 ]; then
    echo "The X server on $display does not log its clients:"
    cat "$dir/xvfb.log"
    exit 1
fi

while [ $# -ge 2 ]; do
    echo "== $(basename "$1") $2, with DISPLAY=$display"
    DISPLAY="$display" "$1" "$2"
    shift 2
done

if [ "$(connections)" != 1 ]; then
    echo "The test programs connected to the X server on $display:"
    grep " connected from " "$dir/xvfb.log" | tail -n +2
    exit 1
fi

echo "No test program connected to the X server on $display."
