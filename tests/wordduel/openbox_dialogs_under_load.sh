#!/bin/bash
# The game's dialogs framed late, and under openbox while every core is kept busy: each one is wide enough from its first frame on and ends up centred on the screen.
# Usage: openbox_dialogs_under_load.sh <wordduel program> <Startbeeld.bmp> <vijfletters.txt> <x11_close_window> [rounds]
# (3 rounds unless told; more find a rarer misordering, e.g. 20 on a machine busy with a build.)
set -u

program=$1
picture=$2
words=$3
close_window=$4
rounds=${5:-3}
work=$(mktemp -d)
xvfb_pid=
openbox_pid=
program_pid=
watcher_pid=
busy_pids=()
failures=0
source "$(dirname "$0")/../support/script_support.sh"
source "$(dirname "$0")/../support/counted_failures.sh"

cleanup() {
    stop_started "$program_pid" "${busy_pids[@]}" "$watcher_pid" "$openbox_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

end_program() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/openbox.sh"
source "$(dirname "$0")/../support/window_checks.sh"
source "$(dirname "$0")/../support/map_watch.sh"
start_xvfb "$work" || give_up "Xvfb did not start"

# Every size each window and frame had, so that a box shown too narrow for a moment, before
# it settles, is caught as well.
watch_structure "$work/structure" &
watcher_pid=$!

# Starts the program and notes where in the watcher's log its windows begin.
start_watched_program_in() { # folder program
    log_start=$(($(wc -l <"$work/structure") + 1))
    start_program_in "$1" "$2"
}

mkdir "$work/nowords" "$work/play"
cp "$picture" "$work/nowords/Startbeeld.bmp"
cp "$picture" "$work/play/Startbeeld.bmp"
cp "$words" "$work/play/vijfletters.txt"

# A window manager may frame a dialog only after it is on the screen, and not move it.
# Played here by hand, before any window manager runs: the root window says frame extents
# are reported, and once the error box has placed itself it is given a tall frame.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_FRAME_EXTENTS
start_watched_program_in "$work/nowords" "$program"
wait_for 60 eval 'box=$(visible_window "^wordduel$"); [ -n "$box" ] || program_ended' \
    || give_up "no error box appeared"
program_ended && give_up "the program ended instead of reporting the missing word list"
sleep 0.5
xprop -id "$box" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS 3,5,44,7
check_dialog "$box" "error box framed late"
check_width_from_map "$work/structure" "$log_start" "$box" "error box framed late"
end_program
xprop -root -remove _NET_SUPPORTED

start_openbox "$work" || give_up "openbox did not start"

# One busy loop a core, at the programs' own priority, as a build or a game in the
# background would be.
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy_pids+=($!)
done

for round in $(seq "$rounds"); do
    # The error box at start-up, over the splash, with no window of its own to belong to.
    start_watched_program_in "$work/nowords" "$program"
    wait_for 60 eval 'box=$(visible_window "^wordduel$"); [ -n "$box" ] || program_ended' \
        || give_up "round $round: no error box appeared"
    program_ended && give_up "round $round: the program ended instead of reporting the missing word list"
    check_dialog "$box" "round $round: error box over the splash"
    check_width_from_map "$work/structure" "$log_start" "$box" "round $round: error box over the splash"
    end_program

    # A message in play, belonging to the main window: "Stop spel" announces the draw.
    start_watched_program_in "$work/play" "$program"
    # A search made while the splash goes can come back empty: the id is the one of the search
    # that found the window, and the splash, which would take the click, has gone only when
    # a search finds the main window and nothing else.
    wait_for 60 eval 'main=$(visible_window "^Vijfraad$"); [ -n "$main" ]' \
        || give_up "round $round: the main window did not appear"
    wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad)$")" = "$main" ]' \
        || fail "round $round: the splash did not go"
    xdotool mousemove --window "$main" 320 612 click 1
    wait_for 60 eval 'box=$(visible_window "^wordduel$"); [ -n "$box" ]' \
        || give_up "round $round: no message after \"Stop spel\""
    check_dialog "$box" "round $round: message dialog in play"
    check_width_from_map "$work/structure" "$log_start" "$box" "round $round: message dialog in play"
    end_program
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "openbox_dialogs_under_load passed"
