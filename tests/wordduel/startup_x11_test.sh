#!/bin/bash
# The built game on an X server of its own: splash first, then the main window, real typing and clicks, a clean exit.
# Usage: startup_x11_test.sh <wordduel program> <Startbeeld.bmp to copy (generated if absent)>
set -u

program=$1
picture=$2
work=$(mktemp -d)
xvfb_pid=
app_pid=
watcher_pid=
wait_for_pause=0.02
source "$(dirname "$0")/../support/script_support.sh"

cleanup() {
    stop_started "$app_pid" "$watcher_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- program output:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}

# Runs an X client, again if it could not connect: this X server now and then resets a
# connection that is opened while another one opens or closes.
x_client() {
    local output attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        output=$("$@" 2>"$work/x_client.err")
        local status=$?
        if ! grep -qi 'open display' "$work/x_client.err"; then
            printf '%s\n' "$output"
            return "$status"
        fi
        sleep 0.05
    done
    fail "$1 could not connect to the X server"
}

visible_window() {
    x_client xdotool search --onlyvisible --name "$1" | head -n 1
}
has_visible_window() {
    [ -n "$(visible_window "$1")" ]
}
has_no_visible_window() {
    [ -z "$(visible_window "$1")" ]
}
# The first window mapped on the screen, as the xev watcher saw it.
first_mapped_window() {
    awk '/^MapNotify/ { map = 1; next }
         map { if (match($0, /window 0x[0-9a-f]+/)) print substr($0, RSTART + 7, RLENGTH - 7); map = 0 }' \
        "$work/events" | head -n 1
}
some_window_mapped() {
    [ -n "$(first_mapped_window)" ]
}
program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}

# A 2 x 2 red Windows bitmap, for when the bundled picture is not there.
write_small_bitmap() {
    printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x00\x00\xff\x00\x00\xff\x00\x00\x00\x00\xff\x00\x00\xff\x00\x00'
}

# Clicks at client coordinates of the window.
click_at() {
    x_client xdotool mousemove --window "$1" "$2" "$3" click 1 >/dev/null
    sleep 0.3
}

# Replaces an input's text through the keyboard, as a player would.
type_into() {
    click_at "$1" "$2" "$3"
    x_client xdotool key --clearmodifiers ctrl+a >/dev/null
    x_client xdotool type --delay 30 "$4" >/dev/null
    sleep 0.3
}

# Waits for the application's message dialog and dismisses it with Return.
dismiss_dialog() {
    local dialog
    wait_for 30 eval 'dialog=$(visible_window "^wordduel$"); [ -n "$dialog" ]' \
        || fail "no message dialog captioned \"wordduel\" after $1"
    x_client xdotool windowfocus --sync "$dialog" >/dev/null
    x_client xdotool key Return >/dev/null
    wait_for 20 has_no_visible_window '^wordduel$' || fail "the dialog after $1 did not go on Return"
}

mkdir -p "$work/run"
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb "$work" || fail "Xvfb did not start"

if [ -f "$picture" ]; then
    cp "$picture" "$work/run/Startbeeld.bmp"
else
    write_small_bitmap >"$work/run/Startbeeld.bmp"
fi
source "$(dirname "$0")/../support/game_play.sh"
# Both secret words are known.
one_word_list "$work/run/vijfletters.txt" appel

# One connection, opened before the program's, notes every window mapped on the screen,
# so that no other client connects while the program does.
for _ in 1 2 3 4 5; do
    stdbuf -oL xev -root -event substructure >"$work/events" 2>/dev/null &
    watcher_pid=$!
    sleep 0.5
    kill -0 "$watcher_pid" 2>/dev/null && break
    watcher_pid=
done
[ -n "$watcher_pid" ] || fail "xev could not watch the screen"
: >"$work/program.log"
(cd "$work/run" && exec "$program") >>"$work/program.log" 2>&1 &
app_pid=$!

# The splash comes first: the first window the program maps is the splash.
wait_for 60 eval 'some_window_mapped || program_ended' || fail "no window appeared"
program_ended && fail "the program ended before it showed a window"
first=$(first_mapped_window)
splash_seen=$SECONDS
x_client xprop -id "$first" WM_NAME | grep -q '"Form2"' \
    || fail "the first window shown is not the splash: $(x_client xprop -id "$first" WM_NAME)"
splash=$(visible_window '^Form2$')
[ -n "$splash" ] || fail "the splash went at once"

geometry=$(x_client xwininfo -id "$splash")
grep -q 'Width: 786$' <<<"$geometry" && grep -q 'Height: 564$' <<<"$geometry" \
    || fail "the splash is not 786 x 564: $geometry"
grep -q 'Absolute upper-left X:  247$' <<<"$geometry" && grep -q 'Absolute upper-left Y:  230$' <<<"$geometry" \
    || fail "the splash is not centred on the 1280 x 1024 screen: $geometry"
# On top, and kept off the task bar as a utility window transient for the application.
properties=$(x_client xprop -id "$splash" _NET_WM_WINDOW_TYPE _NET_WM_STATE WM_TRANSIENT_FOR)
grep -q '_NET_WM_STATE_ABOVE' <<<"$properties" || fail "the splash does not stay on top: $properties"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$properties" || fail "the splash is a normal window: $properties"
grep -q 'WM_TRANSIENT_FOR(WINDOW)' <<<"$properties" || fail "the splash is not transient: $properties"
# No decorations: the Motif hints carry decorations (flag 2) and ask for none of them.
read -r flags _ decorations _ < <(x_client xprop -id "$splash" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
[ -n "${decorations:-}" ] && (((flags & 2) != 0 && decorations == 0)) \
    || fail "the splash asks for decorations: $(x_client xprop -id "$splash" _MOTIF_WM_HINTS)"

wait_for 60 eval 'main=$(visible_window "^Vijfraad$"); [ -n "$main" ]' || fail "the main window did not appear"
has_visible_window '^Form2$' || fail "the splash went before the main window was shown"
# xwininfo lists the root's children from the top of the stack down.
stacking=$(x_client xwininfo -root -children | grep -oE '0x[0-9a-f]+ "(Form2|Vijfraad)"' | head -n 1)
grep -q 'Form2' <<<"$stacking" || fail "the splash is not above the main window"

wait_for 30 has_no_visible_window '^Form2$' || fail "the splash did not go"
splash_seconds=$((SECONDS - splash_seen))
echo "the splash was up for about $splash_seconds s"
[ "$splash_seconds" -ge 2 ] || fail "the splash went after $splash_seconds s, long before its four seconds"

# Player 1 guesses the word: the right-word message.
type_into "$main" 160 472 appel
click_at "$main" 160 528
dismiss_dialog "player 1's right guess"

# New words, a wrong guess by player 1 and a right one by player 2: one point each.
click_at "$main" 320 580
type_into "$main" 160 472 beker
click_at "$main" 160 528
has_no_visible_window '^wordduel$' || fail "a wrong guess gave a message"
type_into "$main" 488 472 appel
click_at "$main" 488 528
dismiss_dialog "player 2's right guess"

# Stop: the draw is announced, and dismissing it ends the program.
click_at "$main" 320 612
dismiss_dialog "stop"
wait_for 30 program_ended || fail "the program did not end after the stop message"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "x11_wordduel passed"
