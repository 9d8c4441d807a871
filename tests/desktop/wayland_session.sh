#!/bin/bash
# The three programs in a Wayland session with an X server beside it (headless Weston and Xvfb with openbox): they run as X11 clients at their designed places, unless the user names a platform or only Wayland is there.
# Usage: wayland_session.sh WORDDUEL IMAGEVIEW IMAGEPANE DATA_FOLDER X11_CLOSE_WINDOW
set -u

wordduel=$1
imageview=$2
imagepane=$3
data=$4
close_window=$5
work=$(mktemp -d)
xvfb_pid=
openbox_pid=
weston_pid=
program_pid=
failures=0
source "$(dirname "$0")/../support/script_support.sh"

cleanup() {
    stop_started "$program_pid" "$weston_pid" "$openbox_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.log" ] && { echo "--- program output:" >&2; tail -n 20 "$work/program.log" >&2; }
    failures=$((failures + 1))
}
give_up() {
    fail "$@"
    exit 1
}
program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}
stop_program() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}
# Starts a program in the run folder with the session's variables; extra NAME=VALUE
# arguments are set, a bare -NAME is unset.
start_in_session() { # program [NAME=VALUE | -NAME]...
    local program=$1
    shift
    local -A value=([WAYLAND_DISPLAY]=$weston_socket [XDG_SESSION_TYPE]=wayland [DISPLAY]=$x_display)
    local -A cleared=([QT_QPA_PLATFORM]=1)
    local setting name
    for setting in "$@"; do
        case $setting in
        -*) cleared[${setting#-}]=1; unset "value[${setting#-}]" ;;
        *) value[${setting%%=*}]=${setting#*=}; unset "cleared[${setting%%=*}]" ;;
        esac
    done
    # env takes its unsets before any assignment.
    local arguments=()
    for name in "${!cleared[@]}"; do arguments+=(-u "$name"); done
    for name in "${!value[@]}"; do arguments+=("$name=${value[$name]}"); done
    : >"$work/program.log"
    (cd "$work/run" && exec env "${arguments[@]}" "$program") >>"$work/program.log" 2>&1 &
    program_pid=$!
}
# The window appears on the X server with its frame at the designed place; closing it
# ends the program.
expect_on_x() { # what caption left top width height
    local id caption=$2 designed="$3 $4 $5 $6"
    wait_for 30 eval 'id=$(visible_window "^$caption\$"); [ -n "$id" ] || program_ended' \
        || { fail "$1: no window \"$2\" on the X server"; stop_program; return; }
    [ -n "$id" ] || { fail "$1: ended without a window on the X server"; program_pid=; return; }
    wait_for 10 eval '[ "$(frame_rectangle "$id")" = "$designed" ]' \
        || fail "$1: \"$2\" at $(frame_rectangle "$id"), designed $designed"
    echo "$1: \"$2\" on the X server, frame at $(frame_rectangle "$id")"
}
close_and_expect_end() { # what caption
    [ -n "$program_pid" ] || return
    local id
    id=$(visible_window "^$2\$")
    [ -n "$id" ] && "$close_window" "$id"
    wait_for 30 program_ended || { fail "$1: did not end when \"$2\" was closed"; stop_program; return; }
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
}
# The program talks to the compositor (libwayland-client logs every request under
# WAYLAND_DEBUG, naming an object interface@id before libwayland 1.23 and interface#id
# since), titles its window and names its desktop entry there, and opens nothing
# on the X server.
expect_on_wayland() { # what
    wait_for 30 eval 'grep -q "set_app_id(\"io.github.vijfraad.ImagePane\")" "$work/program.log" || program_ended' \
        || true
    if program_ended; then
        fail "$1: ended instead of running on Wayland"
        program_pid=
        return
    fi
    grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Form1")' "$work/program.log" \
        || fail "$1: no window \"Form1\" on the Wayland compositor"
    grep -q 'set_app_id("io.github.vijfraad.ImagePane")' "$work/program.log" \
        || fail "$1: the window does not name its desktop entry"
    [ -z "$(xdotool search --name '^Form1$' 2>/dev/null)" ] || fail "$1: a window opened on the X server"
    echo "$1: on the Wayland compositor"
    stop_program
}

source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/openbox.sh"
source "$(dirname "$0")/../support/weston.sh"
source "$(dirname "$0")/../support/window_checks.sh"
start_xvfb "$work" || give_up "Xvfb did not start"
start_openbox "$work" || give_up "openbox did not start"
start_weston "$work" || give_up "Weston did not start"
x_display=$DISPLAY
mkdir "$work/run"
cp "$data/Startbeeld.bmp" "$data/vijfletters.txt" "$work/run/"

# Both window systems there: X11 for all three programs.
start_in_session "$imagepane"
expect_on_x imagepane Form1 192 114 696 480
close_and_expect_end imagepane Form1
start_in_session "$imageview"
expect_on_x imageview Form2 275 234 792 625
close_and_expect_end imageview Form2
# The splash is frameless and centred on the 1280 x 1024 screen.
start_in_session "$wordduel"
expect_on_x wordduel Form2 247 230 786 564
wait_for 60 has_visible_window '^Vijfraad$' || fail "wordduel: no main window on the X server"
close_and_expect_end wordduel Vijfraad

# A platform the user names still wins.
start_in_session "$imagepane" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1
expect_on_wayland "imagepane with QT_QPA_PLATFORM=wayland"
# Only Wayland there: the programs run on it.
start_in_session "$imagepane" -DISPLAY WAYLAND_DEBUG=1
expect_on_wayland "imagepane without an X server"

# A scaled laptop screen: the output is 1366 x 768 pixels at twice the scale, 683 x 384 to
# the programs, lower than the game's window. The window, decorations and all, takes no
# more than the output.
kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
start_weston "$work" --width=683 --height=384 --scale=2 || give_up "the scaled Weston did not start"
start_in_session "$wordduel" -DISPLAY WAYLAND_DEBUG=1
# The last window geometry the game asked for its main window, "width height".
main_window_geometry() {
    awk '
        match($0, /xdg_surface[@#][0-9]+\.get_toplevel\(new id xdg_toplevel[@#][0-9]+\)/) {
            split(substr($0, RSTART, RLENGTH), ids, /[@#.)]/); surface_of[ids[4]] = ids[2]
        }
        match($0, /xdg_toplevel[@#][0-9]+\.set_title\("Vijfraad"\)/) {
            split(substr($0, RSTART, RLENGTH), ids, /[@#.]/); main = surface_of[ids[2]]
        }
        main != "" && match($0, "xdg_surface[@#]" main "\\.set_window_geometry\\([-0-9]+, [-0-9]+, [0-9]+, [0-9]+\\)") {
            split(substr($0, RSTART, RLENGTH), values, /[(), ]+/); geometry = values[4] " " values[5]
        }
        END { print geometry }
    ' "$work/program.log"
}
fits_output() {
    local width height
    read -r width height <<<"$(main_window_geometry)"
    [ -n "$height" ] && ((width <= 683 && height <= 384))
}
wait_for 30 fits_output || fail "wordduel on a 683 x 384 Wayland output: its main window asked for $(main_window_geometry)"
echo "wordduel on a 683 x 384 Wayland output: main window $(main_window_geometry)"
stop_program

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "wayland_session passed"
