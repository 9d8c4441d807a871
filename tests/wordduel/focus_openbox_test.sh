#!/bin/bash
# The keyboard focus ring of the built game under openbox, from the screen: a Tab onto every button and input, at 100 and 150 %, and with GNOME's platform theme.
# Usage: focus_openbox_test.sh <wordduel program> <Startbeeld.bmp> <x11_close_window>
# VIJFRAAD_FOCUS_SHOTS names a folder to keep the screenshots in, as X window dumps.
set -u

program=$1
picture=$2
close_window=$3
work=$(mktemp -d)
xvfb_pid=
openbox_pid=
program_pid=
failures=0
here=$(dirname "$0")
source "$here/../support/script_support.sh"
source "$here/../support/counted_failures.sh"
source "$here/../support/xvfb.sh"
source "$here/../support/openbox.sh"
source "$here/../support/window_checks.sh"
source "$here/../support/game_play.sh"
source "$here/../support/focus_ring.sh"

cleanup() {
    stop_started "$program_pid" "$openbox_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_xvfb "$work" 1920x1200 || give_up "Xvfb did not start"
start_openbox "$work" || give_up "openbox did not start"
mkdir "$work/play"
cp "$picture" "$work/play/Startbeeld.bmp"
one_word_list "$work/play/vijfletters.txt" appel

# Each case: Xft.dpi, and the platform theme Qt takes its palette and style hints from
# (none: Qt's own; gtk3: GNOME's, where qt6-gtk-platformtheme is installed).
for case in 96/none 144/none 96/gtk3; do
    dpi=${case%/*} theme=${case#*/}
    what="openbox at $dpi dpi, platform theme $theme"
    if [ "$theme" = none ]; then
        unset QT_QPA_PLATFORMTHEME
    elif compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null; then
        export QT_QPA_PLATFORMTHEME=$theme
    elif [ "${CI:-}" = true ]; then
        fail "$what: qt6-gtk-platformtheme is not installed (bash scripts/install-deps.sh test)"
        continue
    else
        echo "$what: skipped, qt6-gtk-platformtheme is not installed"
        continue
    fi
    # What a desktop's settings put on the root window, and Qt reads as it starts.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
" || { fail "$what: cannot set Xft.dpi"; continue; }
    focus_scale=$(scale_of_dpi "$dpi")
    start_program_in "$work/play" "$program"
    await_window 60 '^Vijfraad$' main || { fail "$what: the main window did not appear"; continue; }
    # The splash stays on top for its four seconds and would take the keys.
    wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad)$")" = "$main" ]' || fail "$what: the splash did not go"
    xdotool windowfocus --sync "$main" 2>/dev/null
    walk_focus_ring "$main" "$what" yes
    "$close_window" "$main" || fail "$what: cannot close the main window"
    wait_for 30 program_ended || fail "$what: the program did not end"
    wait "$program_pid" 2>/dev/null
    program_pid=
done
unset QT_QPA_PLATFORMTHEME

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "openbox_focus passed"
