#!/bin/bash
# imageview and imagepane under a window manager (openbox on a private Xvfb): the error box, the windows' places, icon and class.
# Usage: x11_openbox_picture_programs.sh IMAGEVIEW IMAGEPANE PACKAGING_FOLDER X11_CLOSE_WINDOW
set -u

imageview=$1
imagepane=$2
packaging=$3
close_window=$4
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

# The designed outer rectangle, frame included, and the suite's icon and class; then
# closing the window ends the program well.
check_form_and_close() { # caption left top width height wm_class
    local id status designed="$2 $3 $4 $5"
    await_window 30 "^$1\$" id || give_up "$1: no window appeared"
    # The form fits its frame to the designed size once the frame is known.
    wait_for 10 eval '[ "$(frame_rectangle "$id")" = "$designed" ]' \
        || fail "$1: frame at $(frame_rectangle "$id"), designed $designed"
    check_identity "$id" "$1" "$6"
    "$close_window" "$id" || fail "$1: cannot close the window"
    wait_for 30 program_ended || give_up "$1: the program did not end after its window was closed"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
}

source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/openbox.sh"
source "$(dirname "$0")/../support/window_checks.sh"
start_xvfb "$work" || give_up "Xvfb did not start"
start_openbox "$work" || give_up "openbox did not start"
view_class=$(startup_wm_class "$packaging/io.github.vijfraad.ImageView.desktop.in")
pane_class=$(startup_wm_class "$packaging/io.github.vijfraad.ImagePane.desktop.in")
[ -n "$view_class" ] && [ -n "$pane_class" ] || give_up "no StartupWMClass in the desktop entries"

# Without its picture imageview reports the error before its window opens: a box as wide
# as its long message, with nothing of the program's to belong to yet.
mkdir "$work/nopicture"
start_program_in "$work/nopicture" "$imageview"
wait_for 30 eval 'box=$(visible_window "^imageview$"); [ -n "$box" ] || program_ended' \
    || give_up "imageview: no error box"
program_ended && give_up "imageview ended instead of reporting the missing picture"
check_dialog "$box" "imageview's error box"
check_identity "$box" "imageview's error box" "$view_class"
check_comes_back_from_minimise "$box" "imageview's error box" "$work"
"$close_window" "$box" || fail "imageview: cannot close the error box"
check_form_and_close Form2 275 234 792 625 "$view_class"

start_program_in "$work" "$imagepane"
check_form_and_close Form1 192 114 696 480 "$pane_class"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "openbox_picture_programs passed"
