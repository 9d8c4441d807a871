#!/bin/bash
# The built game under a window manager (openbox on a private Xvfb): its error box above the splash, its dialogs, icon and class.
# Usage: startup_openbox_test.sh <wordduel program> <Startbeeld.bmp> <vijfletters.txt> <desktop entry template> <x11_close_window>
set -u

program=$1
picture=$2
words=$3
entry=$4
close_window=$5
work=$(mktemp -d)
xvfb_pid=
openbox_pid=
program_pid=
failures=0
source "$(dirname "$0")/../support/script_support.sh"
source "$(dirname "$0")/../support/counted_failures.sh"

cleanup() {
    stop_started "$program_pid" "$openbox_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

expect_clean_end() { # what
    wait_for 30 program_ended || give_up "the program did not end after $1"
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status after $1"
}

source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/openbox.sh"
source "$(dirname "$0")/../support/window_checks.sh"
start_xvfb "$work" || give_up "Xvfb did not start"
start_openbox "$work" || give_up "openbox did not start"
wm_class=$(startup_wm_class "$entry")
[ -n "$wm_class" ] || give_up "no StartupWMClass in $entry"

# Without the word list the "I/O error 103." box opens while the splash is up, and must be
# seen above it for as long as both are there.
mkdir "$work/nowords" "$work/play"
cp "$picture" "$work/nowords/Startbeeld.bmp"
start_program_in "$work/nowords" "$program"
wait_for 60 eval 'box=$(visible_window "^wordduel$"); [ -n "$box" ] || program_ended' \
    || give_up "no error box appeared"
program_ended && give_up "the program ended instead of reporting the missing word list"
splash=$(visible_window '^Form2$')
[ -n "$splash" ] || give_up "the splash was not up while the error box opened"
# What needs the splash comes first, while its four seconds last on a busy machine too;
# the box alone is checked after.
box_level=$(stacking_position "$box")
splash_level=$(stacking_position "$splash")
states=$(xprop -id "$splash" _NET_WM_STATE)
if [ -z "$box_level" ] || [ -z "$splash_level" ] || [ "$box_level" -le "$splash_level" ]; then
    fail "the error box is not above the splash: $(xprop -root _NET_CLIENT_LIST_STACKING)"
fi
for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
    grep -q "$state" <<<"$states" || fail "splash: no $state: $states"
done
check_identity "$splash" "splash" "$wm_class"
check_dialog "$box" "error box over the splash"
check_identity "$box" "error box" "$wm_class"
check_comes_back_from_minimise "$box" "error box" "$work"

# The splash keeps its four seconds and goes while the box is still open.
wait_for 30 has_no_visible_window '^Form2$' || fail "the splash did not go while the error box was open"
[ "$(visible_window '^wordduel$')" = "$box" ] || fail "the error box went with the splash"
"$close_window" "$box" || fail "cannot close the error box"
await_window 30 '^Vijfraad$' main || give_up "no main window after the error box"
check_identity "$main" "main window" "$wm_class"
"$close_window" "$main" || fail "cannot close the main window"
expect_clean_end "closing the main window"

# In play the message dialog belongs to the main window.
cp "$picture" "$work/play/Startbeeld.bmp"
cp "$words" "$work/play/vijfletters.txt"
start_program_in "$work/play" "$program"
await_window 60 '^Vijfraad$' main || give_up "the main window did not appear"
# The splash, which would take the click, has gone only when a search finds the main window
# and nothing else: a search made while it goes can come back empty.
wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad)$")" = "$main" ]' || fail "the splash did not go"
# "Stop spel" announces the draw.
xdotool mousemove --window "$main" 320 612 click 1
await_window 30 '^wordduel$' dialog || give_up "no message after \"Stop spel\""
check_dialog "$dialog" "message dialog in play"
check_identity "$dialog" "message dialog" "$wm_class"
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$main")\$" \
    || fail "the message dialog is not transient for the main window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
main_level=$(stacking_position "$main")
dialog_level=$(stacking_position "$dialog")
[ -n "$dialog_level" ] && [ -n "$main_level" ] && [ "$dialog_level" -gt "$main_level" ] \
    || fail "the message dialog is not above the main window"
"$close_window" "$dialog" || fail "cannot close the message dialog"
expect_clean_end "the stop message"

# Enter held on "Stop spel" clicks it once; the key's repeats must leave the message it
# brings up for the player to read, and only a fresh press answers it.
start_program_in "$work/play" "$program"
await_window 60 '^Vijfraad$' main || give_up "the main window did not appear for the held Enter"
wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad)$")" = "$main" ]' || fail "the splash did not go"
xset r on r rate 250 30
# From Button1, backwards round the focus chain: Button4, then Button3, "Stop spel".
xdotool windowfocus --sync "$main" key --delay 50 shift+Tab shift+Tab
xdotool keydown Return
await_window 30 '^wordduel$' dialog || { xdotool keyup Return; give_up "no message after a held Enter on \"Stop spel\""; }
# Held for long enough to repeat a few dozen times.
sleep 1.5
xdotool keyup Return
sleep 0.5
has_visible_window '^wordduel$' || fail "the held Enter's repeats answered the stop message"
xdotool windowfocus --sync "$dialog" key Return 2>/dev/null
expect_clean_end "a fresh Enter on the stop message"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "openbox_wordduel passed"
