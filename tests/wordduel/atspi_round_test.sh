#!/bin/bash
# The built game on an X server with a window manager and the accessibility bus, played through AT-SPI alone: one whole round, or what another script plays.
# Usage: atspi_round_test.sh <wordduel program> <Startbeeld.bmp to copy (generated if absent)> [<script beside this one, atspi_round.py if not given>]
set -u

program=$(realpath "$1")
picture=$2
script=${3:-atspi_round.py}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
word=appel
xvfb_pid=
wm_pid=
bus_pid=
launcher_pid=
app_pid=
source "$here/../support/script_support.sh"

cleanup() {
    # The program first, then what it talked to: the accessibility bus goes with its
    # launcher, and the registry leaves once the session bus has gone.
    stop_started "$app_pid" "$launcher_pid" "$wm_pid" "$bus_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in program wm launcher; do
        if [ -s "$work/$log.log" ]; then
            echo "--- $log output:" >&2
            cat "$work/$log.log" >&2
        fi
    done
    exit 1
}

# Debian's own interpreter, which python3-pyatspi is installed for, whatever python3
# comes first on the PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (Debian's python3-pyatspi)"

source "$here/../support/xvfb.sh"
start_xvfb "$work" || fail "Xvfb did not start"

source "$here/../support/openbox.sh"
start_openbox "$work" 2>"$work/wm.log" || fail "openbox did not start"
wm_pid=$openbox_pid

source "$here/../support/accessibility_bus.sh"
start_accessibility_bus "$work" 2>"$work/buses.err" || fail "the buses did not start: $(cat "$work/buses.err")"

mkdir -p "$work/run"
if [ -f "$picture" ]; then
    cp "$picture" "$work/run/Startbeeld.bmp"
else
    # A 2 x 2 red Windows bitmap, for when the bundled picture is not there.
    {
        printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
        printf '\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00'
        printf '\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
        printf '\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '\x00\x00\xff\x00\x00\xff\x00\x00\x00\x00\xff\x00\x00\xff\x00\x00'
    } >"$work/run/Startbeeld.bmp"
fi
source "$here/../support/game_play.sh"
# Both players' words are known.
one_word_list "$work/run/vijfletters.txt" "$word"

# Qt speaks AT-SPI only when asked to or when a screen reader is known to run.
: >"$work/program.log"
(cd "$work/run" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") >>"$work/program.log" 2>&1 &
app_pid=$!

timeout 240 "$python" "$here/$script" "$app_pid" "$word" || fail "$script failed"

program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}
wait_for 30 program_ended || fail "the program did not end after the last message"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "$script passed"
