#!/bin/bash
# The game under openbox on laptop-sized and larger screens scaled 100 to 200 %, with a panel reserving a strip: the main window and its dialog inside the work area, "Stop spel" within reach.
# Usage: work_area_openbox_test.sh <wordduel program> <Startbeeld.bmp> <vijfletters.txt> <x11_dock> <x11_close_window>
set -u

program=$1
picture=$2
words=$3
dock=$4
close_window=$5
work=$(mktemp -d)
xvfb_pid=
openbox_pid=
dock_pid=
program_pid=
failures=0
source "$(dirname "$0")/../support/script_support.sh"
source "$(dirname "$0")/../support/counted_failures.sh"
source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/openbox.sh"
source "$(dirname "$0")/../support/window_checks.sh"

cleanup() {
    stop_started "$program_pid" "$dock_pid" "$openbox_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir "$work/play"
cp "$picture" "$work/play/Startbeeld.bmp"
cp "$words" "$work/play/vijfletters.txt"

# "left top width height" of the work area the window manager publishes.
work_area() {
    xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4
}

# Whether the rectangle "left top width height" lies wholly inside the work area.
inside_work_area() { # rectangle area
    local x y w h ax ay aw ah
    read -r x y w h <<<"$1"
    read -r ax ay aw ah <<<"$2"
    [ -n "$h" ] && [ -n "$ah" ] && ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah))
}

# The rectangle "left top width height" moved as little as it takes on each axis to lie
# inside the work area; nothing where it is larger than the work area.
moved_inside() { # rectangle area
    local x y w h ax ay aw ah
    read -r x y w h <<<"$1"
    read -r ax ay aw ah <<<"$2"
    [ -n "$h" ] && [ -n "$ah" ] && ((w <= aw && h <= ah)) || return 0
    ((x < ax)) && x=$ax
    ((x + w > ax + aw)) && x=$((ax + aw - w))
    ((y < ay)) && y=$ay
    ((y + h > ay + ah)) && y=$((ay + ah - h))
    echo "$x $y $w $h"
}

# The "Stop spel" button's designed client rectangle, scaled: "left top width height".
stop_button_at() { # scale
    awk -v s="$1" 'BEGIN { printf "%d %d %d %d\n", 248 * s, 600 * s, 145 * s, 25 * s }'
}

# One start of the game at Xft.dpi DPI on the running server: its frame inside the work
# area (exactly at its designed place where that fits), then "Stop spel" pressed and the
# dialog it opens inside the work area too.
# Ends the program a case started, however the case ended.
end_program() {
    [ -n "$program_pid" ] || return 0
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

run_case() { # screen dpi
    local what="$1 at $2 dpi" area frame client scale main dialog designed=0
    local cx cy cw ch bx by bw bh
    # What a desktop's settings put on the root window, and Qt reads as it starts.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$2
" || { fail "$what: cannot set Xft.dpi"; return; }
    area=$(work_area)
    scale=$(scale_of_dpi "$2")
    start_program_in "$work/play" "$program"
    await_window 60 '^Vijfraad$' main || { fail "$what: the main window did not appear"; return; }
    # The splash stays on top for its four seconds and would take the keys.
    wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad)$")" = "$main" ]' || fail "$what: the splash did not go"
    # The frame is fitted once the window manager has reported it. At 96 dpi, where the
    # designed size fits the work area, it keeps that size, moved just enough to lie inside.
    local expected
    expected=$(moved_inside "312 39 690 686" "$area")
    if [ "$2" = 96 ] && [ -n "$expected" ]; then
        designed=1
        wait_for 10 eval '[ "$(frame_rectangle "$main")" = "$expected" ]'
    else
        wait_for 10 eval 'inside_work_area "$(frame_rectangle "$main")" "$area"'
    fi
    frame=$(frame_rectangle "$main")
    client=$(client_rectangle "$main")
    echo "$what: work area $area; frame $frame; client $client"
    inside_work_area "$frame" "$area" || fail "$what: frame $frame not inside the work area $area"
    if ((designed)) && [ "$frame" != "$expected" ]; then
        fail "$what: frame $frame, not at $expected, its designed size moved just enough to lie inside"
    fi

    # Where the button shows without scrolling it is clicked there; where the window had to
    # shrink, it is reached as a player without a mouse would, and the window scrolls to it.
    read -r cx cy cw ch <<<"$client"
    read -r bx by bw bh <<<"$(stop_button_at "$scale")"
    if ((bx + bw <= cw && by + bh <= ch)); then
        inside_work_area "$((cx + bx)) $((cy + by)) $bw $bh" "$area" \
            || fail "$what: \"Stop spel\" at $((cx + bx)),$((cy + by)) is not inside the work area"
        echo "$what: \"Stop spel\" shown at $((cx + bx)),$((cy + by)) ${bw}x$bh, clicked"
        xdotool mousemove --window "$main" $((bx + bw / 2)) $((by + bh / 2)) click 1
    else
        echo "$what: \"Stop spel\" below the shrunk window's view, reached by Shift+Tab"
        # The focus starts on Button1, and the chain runs round: backwards, Button4 and
        # then Button3 come next, whichever of the guess buttons is enabled.
        xdotool windowfocus --sync "$main" key --delay 50 shift+Tab shift+Tab space
    fi
    await_window 30 '^wordduel$' dialog || { fail "$what: no message after \"Stop spel\""; return; }
    wait_for 10 eval 'inside_work_area "$(frame_rectangle "$dialog")" "$area"'
    frame=$(frame_rectangle "$dialog")
    echo "$what: message frame $frame"
    inside_work_area "$frame" "$area" || fail "$what: message frame $frame not inside the work area $area"
    "$close_window" "$dialog" || fail "$what: cannot close the message"
    wait_for 30 program_ended || fail "$what: the program did not end after the stop message"
}

# Each screen with a panel as desktops have them: a top bar, a task bar along the bottom,
# and a tall top bar the designed place lies under.
for screen in "1366x768 top 32" "1920x1080 bottom 48" "1920x1080 top 64"; do
    read -r size edge thickness <<<"$screen"
    start_xvfb "$work/$size" "$size" || give_up "Xvfb did not start"
    start_openbox "$work/$size" || give_up "openbox did not start"
    "$dock" "$edge" "$thickness" >"$work/$size/dock.log" 2>&1 &
    dock_pid=$!
    full="0 0 ${size%x*} ${size#*x}"
    wait_for 20 eval '[ -n "$(work_area)" ] && [ "$(work_area)" != "$full" ]' \
        || give_up "$size: openbox did not leave the panel's strip out of the work area: $(work_area)"
    for dpi in 96 120 144 192; do
        run_case "$size with a $thickness px $edge panel" "$dpi"
        end_program
    done
    stop_started "$dock_pid" "$openbox_pid" "$xvfb_pid"
    dock_pid= openbox_pid= xvfb_pid=
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "openbox_work_area passed"
