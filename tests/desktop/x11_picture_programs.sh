#!/bin/sh
# Runs imageview and imagepane as real programs on a private Xvfb server: each window must
# appear with its exact caption and place, and closing it must end the program with exit code 0.
# usage: x11_picture_programs.sh IMAGEVIEW IMAGEPANE STARTBEELD.BMP X11_CLOSE_WINDOW
set -u

imageview=$1
imagepane=$2
picture=$3
close_window=$4

work=$(mktemp -d)
xvfb_pid=
program_pid=
failures=0

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Polls until a command succeeds, at most about ten seconds.
wait_for() {
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && return 1
        sleep 0.1
    done
}

. "$(dirname "$0")/../support/xvfb.sh"
if ! start_xvfb "$work"; then
    echo "FAIL: Xvfb did not start" >&2
    exit 1
fi

# Prints the id of the visible top-level window captioned exactly $1, waiting for it.
find_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Checks the window's caption (both title properties) and outer rectangle.
check_window() { # id caption left top width height
    [ "$(xdotool getwindowname "$1")" = "$2" ] || fail "$2: WM_NAME is '$(xdotool getwindowname "$1")'"
    xprop -id "$1" _NET_WM_NAME | grep -qx "_NET_WM_NAME(UTF8_STRING) = \"$2\"" \
        || fail "$2: $(xprop -id "$1" _NET_WM_NAME)"
    info=$(xwininfo -id "$1")
    for expected in "Absolute upper-left X:  $3" "Absolute upper-left Y:  $4" "Width: $5" "Height: $6"; do
        echo "$info" | grep -q "^ *$expected\$" || fail "$2: no '$expected' in xwininfo"
    done
}

# Closes the window like a window manager would and expects the program to end well.
close_and_expect_exit() { # id caption
    "$close_window" "$1" || fail "$2: cannot close the window"
    if ! wait_for sh -c "! kill -0 $program_pid"; then
        fail "$2: the program did not end after its window was closed"
        kill "$program_pid" 2>/dev/null
    fi
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "$2: exit code $status"
}

stop_program() {
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

start_in() { # folder program
    : >"$work/program.log"
    (cd "$1" && exec "$2") >>"$work/program.log" 2>&1 &
    program_pid=$!
}

run_program() { # folder program caption left top width height
    start_in "$1" "$2"
    id=$(find_window "$3")
    if [ -z "$id" ]; then
        fail "$3: no window appeared"
        cat "$work/program.log" >&2
        stop_program
        return
    fi
    check_window "$id" "$3" "$4" "$5" "$6" "$7"
    close_and_expect_exit "$id" "$3"
}

mkdir "$work/view" "$work/pane" "$work/nopicture"
cp "$picture" "$work/view/Startbeeld.bmp"
run_program "$work/view" "$imageview" Form2 275 234 792 625
run_program "$work/pane" "$imagepane" Form1 192 114 696 480

# Without its picture imageview reports the error first, captioned with the program's title,
# and opens its window only once the error box is gone.
start_in "$work/nopicture" "$imageview"
box=$(find_window imageview)
if [ -z "$box" ]; then
    fail "imageview: no error box appeared"
    stop_program
else
    [ -z "$(xdotool search --onlyvisible --name '^Form2$' 2>/dev/null)" ] \
        || fail "imageview: Form2 opened before the error box was dismissed"
    "$close_window" "$box" || fail "imageview: cannot close the error box"
    id=$(find_window Form2)
    if [ -z "$id" ]; then
        fail "imageview: no window after the error box"
        stop_program
    else
        check_window "$id" Form2 275 234 792 625
        close_and_expect_exit "$id" Form2
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "both programs opened their windows and ended cleanly"
