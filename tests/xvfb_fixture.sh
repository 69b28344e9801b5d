#!/usr/bin/env bash
# An X server of the test run's own, for the tests that open windows: CTest starts it before
# them and stops it after them. It takes the first free display from :64 up (or from the one
# given), never :0 by default, where JUCE looks when DISPLAY is unset; runs at the same time
# never share one, as Xvfb's lock file turns away a second server on a display. The display's
# name is written to <folder>/display for the tests. Xvfb logs every client that connects to
# <folder>/xvfb.log. It never resets: by default an X server starts over whenever its last
# client leaves, and turns away or drops a test program that connects at that moment.
#
# Usage: xvfb_fixture.sh start|stop <folder> [first display number]
set -euo pipefail

action="$1"
dir="$2"
first="${3:-64}"

stop_server()
{
    local pid
    pid="$(cat "$dir/pid" 2> /dev/null)" || return 0

    # Only the server that this script started: a pid file left by an interrupted run may name
    # a process that has since been replaced by another.
    if [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = "Xvfb" ]; then
        kill "$pid"
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
    fi

    rm -f "$dir/pid" "$dir/display" "$dir/display.number"
}

case "$action" in
    start)
        mkdir -p "$dir"
        stop_server

        for number in $(seq "$first" "$((first + 135))"); do
            [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue

            # Detached from the test's process group and output, so that CTest sees this script end.
            rm -f "$dir/display.number"
            setsid Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -audit 4 \
                3> "$dir/display.number" < /dev/null > "$dir/xvfb.log" 2>&1 &
            echo $! > "$dir/pid"

            # Xvfb writes the display number once it accepts clients, and ends at once when
            # another server has just taken the display.
            for _ in $(seq 1 100); do
                if grep -qx "[0-9]\+" "$dir/display.number" 2> /dev/null; then
                    echo ":$(cat "$dir/display.number")" > "$dir/display"
                    echo "X server on $(cat "$dir/display")"
                    exit 0
                fi

                kill -0 "$(cat "$dir/pid")" 2> /dev/null || break
                sleep 0.1
            done

            stop_server
        done

        echo "Xvfb did not start:"
        cat "$dir/xvfb.log"
        exit 1
        ;;
    stop)
        stop_server
        ;;
    *)
        echo "usage: $0 start|stop <folder>"
        exit 2
        ;;
esac
