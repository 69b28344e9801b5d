# Runs TessaphoneEditorHost in the background, for scripts that drive it (source this file).
#
#   start_host <host executable> <Tessaphone.vst3> [host options...]
#       starts the host, waits until the editor shows and sets:
#       host_x, host_y  the editor's top-left corner on the screen
#       host_log        the host's output (gestures, values, answers to commands)
#   host_command <text>   sends one command line ("params", "quit")
#   stop_host             asks the host to quit and waits for it; fails if it failed
#   host_at <dx> <dy>     prints the screen position of an editor pixel, for xdotool

host_fail()
{
    echo "FAILED: $*"
    echo "---- host output ----"
    cat "$host_log"
    exit 1
}

start_host()
{
    local executable="$1" plugin="$2"
    shift 2

    host_work="$(mktemp -d)"
    host_log="$host_work/host.log"
    mkfifo "$host_work/commands"

    "$executable" "$plugin" "$@" < "$host_work/commands" > "$host_log" 2>&1 &
    host_pid=$!
    exec 7> "$host_work/commands"
    trap host_cleanup EXIT

    for _ in $(seq 1 300); do
        grep -q "^ready " "$host_log" && break
        kill -0 "$host_pid" 2> /dev/null || host_fail "the host ended before showing the editor"
        sleep 0.1
    done

    read -r _ host_x host_y < <(grep -m1 "^ready " "$host_log") || host_fail "the editor never showed"
}

host_cleanup()
{
    exec 7>&- 2> /dev/null || true
    kill "$host_pid" 2> /dev/null || true
    rm -rf "$host_work"
}

host_command()
{
    echo "$1" >&7
}

stop_host()
{
    host_command quit
    exec 7>&-
    wait "$host_pid" || host_fail "the host exited with an error"
}

host_at()
{
    echo "$((host_x + $1)) $((host_y + $2))"
}
