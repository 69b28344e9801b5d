#!/usr/bin/env bash
# The editor as a host shows it: our test host loads the built VST3 module and opens its
# editor in a real window; xdotool clicks and drags it with real X mouse events; the host
# reports the parameter gestures and values it receives, and a screenshot is kept. A click
# on the logo opens the about window, which keeps further clicks away and closes with Return.
#
# Usage: editor_window_test.sh <host executable> <Tessaphone.vst3> <artefact folder>
set -euo pipefail

host="$1"
plugin="$2"
artefacts="$3"

# Under CTest the X server is the test run's own; run alone, the caller's or one of its own.
if [ -n "${TESSAPHONE_TEST_DISPLAY_FILE:-}" ]; then
    DISPLAY="$(cat "$TESSAPHONE_TEST_DISPLAY_FILE")"
    export DISPLAY
fi

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

mkdir -p "$artefacts"
source "$(dirname "$0")/editorhost/host.sh"
start_host "$host" "$plugin"
log="$host_log"

# The 16-band switch (from 8, 16, 32 with 32 on).
xdotool mousemove $(host_at 317 81) click 1
sleep 0.3

# The power switch: off, then on again (slower than a double-click).
xdotool mousemove $(host_at 41 37) click 1
sleep 0.6
xdotool mousemove $(host_at 41 37) click 1
sleep 0.3

# The LOW fader: press on the cap, drag 80 px up in steps (+0.1 of the range), release.
xdotool mousemove $(host_at 155 254) mousedown 1
for dy in 20 40 60 80; do
    sleep 0.05
    xdotool mousemove $(host_at 155 $((254 - dy)))
done
sleep 0.05
xdotool mouseup 1
sleep 0.3

# The IN knob: drag 40 px to the right (+0.05).
xdotool mousemove $(host_at 79 498) mousedown 1
for dx in 10 20 30 40; do
    sleep 0.05
    xdotool mousemove $(host_at $((79 + dx)) 498)
done
sleep 0.05
xdotool mouseup 1

# Move away and let the editor's timer redraw before the screenshot.
xdotool mousemove $(host_at 470 630)
sleep 0.5
import -window root -crop "480x640+$host_x+$host_y" +repage "$artefacts/editor-window-test.png"

# The logo opens the about window. The host keeps the update check on this machine, where no
# server answers it; should one answer, the update prompt comes first: Escape declines it,
# which opens the about window too.
visible_window()
{
    xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1
}

wait_for_window()
{
    local id
    for _ in $(seq 1 50); do
        id="$(visible_window "$1")"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

logo="$(host_at 300 26)"
xdotool mousemove $logo click 1
window="$(wait_for_window '^(About Tessaphone|New Tessaphone is released)$')" \
    || host_fail "a click on the logo showed neither the about window nor the update prompt"

if [ -n "$(visible_window '^New Tessaphone is released$')" ]; then
    xdotool windowfocus --sync "$window" key Escape
fi

about="$(wait_for_window '^About Tessaphone$')" || host_fail "no about window"

# While it is open, clicks on the editor reach nothing.
xdotool mousemove $logo click 1
sleep 0.5
[ "$(xdotool search --name '^About Tessaphone$' | wc -l)" -eq 1 ] \
    || host_fail "a click while the about window was open built another"
import -window "$about" "$artefacts/about-window.png"

# Return presses its only button: the window hides.
xdotool windowfocus --sync "$about" key Return
for _ in $(seq 1 50); do
    [ -z "$(visible_window '^About Tessaphone$')" ] && break
    sleep 0.1
done
[ -z "$(visible_window '^About Tessaphone$')" ] || host_fail "Return did not close the about window"

host_command params
sleep 0.5
stop_host

# The blocked click played JUCE's alert sound, on Linux a BEL on stdout; it belongs to no line.
grep -q $'\a' "$log" || host_fail "the click while the about window was open played no alert sound"
sed -i 's/\x07//g' "$log"

expect()
{
    grep -qx "$1" "$log" || host_fail "expected the line \"$1\""
}

expect_in_order()
{
    local pattern
    pattern="$(printf '%s\n' "$@")"
    grep -x -F -f <(printf '%s\n' "$@") "$log" | tr '\n' '|' | grep -qF "$(echo "$pattern" | tr '\n' '|')" \
        || host_fail "expected in this order: $*"
}

# Band16 on, Band8 untouched, Band32 off: each inside its own gesture.
expect_in_order "gesture Band16 begin" "value Band16 1.000" "gesture Band16 end" \
                "gesture Band8 begin" "gesture Band8 end" \
                "gesture Band32 begin" "value Band32 0.000" "gesture Band32 end"
expect_in_order "value Enable 0.000" "value Enable 1.000"
expect_in_order "gesture LOW begin" "value LOW 0.600" "gesture LOW end"
expect_in_order "gesture IN begin" "value IN 0.550" "gesture IN end"

expect "param Enable 1.000"
expect "param Band8 0.000"
expect "param Band16 1.000"
expect "param Band32 0.000"
expect "param LOW 0.600"
expect "param MID 0.500"
expect "param IN 0.550"

# The screenshot holds the painted panel, not an empty window.
mean="$(convert "$artefacts/editor-window-test.png" -colorspace Gray -format "%[fx:mean]" info:)"
awk -v m="$mean" 'BEGIN { exit !(m > 0.03) }' || host_fail "the screenshot looks empty (mean level $mean)"

echo "editor window test passed; screenshot: $artefacts/editor-window-test.png"
