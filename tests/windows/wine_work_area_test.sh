#!/bin/bash
# The game under Wine in Wine's own desktop, whose task bar stays out of the work area as Windows' does, at 100 to 150 % on laptop-sized screens: the main window and its message inside the work area, and "Stop spel" taking a click.
# Usage: wine_work_area_test.sh <unpacked Windows folder> <window_places.exe>
set -u

folder=$1
window_places=$2
app_pid=
desktop_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/game_play.sh"
started_pid_names=(app_pid desktop_pid)

[ -f "$folder/wordduel.exe" ] || { echo "no wordduel.exe in $folder" >&2; exit 2; }
[ -f "$window_places" ] || { echo "no window_places.exe at $window_places: build the window_places target" >&2; exit 2; }
# The largest desktop asked for: Wine's desktop is a window on this screen, at its top left.
wine_screen_size=1920x1080
open_wine_desktop
cp -r "$folder" "$work/game"
cp "$window_places" "$work/window_places.exe"
one_word_list "$work/game/vijfletters.txt" appel crlf

# Runs window_places inside the desktop, where the game's windows are, and prints what it
# says: "workarea L T W H", then "window L T W H client L T W H" for each window captioned so.
# The desktop must be up: the explorer that makes a desktop stays for as long as it lasts.
places() { # desktop caption
    rm -f "$work/places.txt"
    "$wine" explorer "/desktop=shell,$1" cmd /c \
        "$(windows_path "$work/window_places.exe") $2 > $(windows_path "$work/places.txt")" >/dev/null 2>&1
    wait_for 30 test -s "$work/places.txt" && tr -d '\r' <"$work/places.txt"
}

# Whether "L T W H" lies wholly inside the work area "L T W H".
inside() { # rectangle area
    local x y w h ax ay aw ah
    read -r x y w h <<<"$1"
    read -r ax ay aw ah <<<"$2"
    [ -n "$h" ] && [ -n "$ah" ] && ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah))
}

run_case() { # desktop dpi
    local desktop=$1 dpi=$2 what="$1 at LogPixels $2" said area window client cx cy cw ch x y
    # What Windows' display settings write when a scale is picked; programs read it as they start.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
        || { fail "$what: cannot set LogPixels"; return; }
    "$wineserver" --wait
    "$wine" explorer "/desktop=shell,$desktop" >"$work/desktop.log" 2>&1 &
    desktop_pid=$!
    await_window 60 '^shell - Wine desktop$' shell || { fail "$what: Wine's desktop did not come up"; return; }
    : >"$work/program.log"
    (cd "$work/game" && exec "$wine" explorer "/desktop=shell,$desktop" wordduel.exe) >>"$work/program.log" 2>&1 &
    app_pid=$!
    # The splash goes after four seconds; the main window stays.
    wait_for 60 eval 'said=$(places "$desktop" Vijfraad); grep -q "^window" <<<"$said" && ! places "$desktop" Form2 | grep -q "^window"' \
        || { fail "$what: no main window alone after the splash"; return; }
    area=$(sed -n 's/^workarea //p' <<<"$said")
    window=$(sed -n 's/^window \([-0-9]* [-0-9]* [0-9]* [0-9]*\) client.*/\1/p' <<<"$said")
    client=$(sed -n 's/.* client //p' <<<"$said")
    echo "$what: work area $area; window $window; client $client"
    inside "$window" "$area" || fail "$what: the window $window is not inside the work area $area"
    # At 100 % the window keeps its designed place: its client where the designed frame
    # puts it, as on the X server wine_programs measures (Qt's frame is the caption alone
    # there, and Wine's desktop draws edges of a few pixels beside it).
    if [ "$dpi" = 96 ]; then
        [ "$client" = "312 62 690 663" ] || fail "$what: the client is at $client, not at 312 62 690 663 below its designed frame"
    fi

    # "Stop spel" (client 248,600 145 x 25 as designed, at the scale): scrolled to where the
    # window is too low to show it, with the wheel, as a player would; the content's bottom
    # is the button's, 13 designed pixels below its middle.
    read -r cx cy cw ch <<<"$client"
    x=$(awk -v l="$cx" -v s="$dpi" 'BEGIN { printf "%d", l + 320 * s / 96 }')
    y=$(awk -v t="$cy" -v s="$dpi" 'BEGIN { printf "%d", t + 612 * s / 96 }')
    if ((y >= cy + ch)); then
        xdotool mousemove "$x" $((cy + ch / 2)) click --repeat 15 --delay 50 5
        sleep 1
        y=$(awk -v t="$cy" -v h="$ch" -v s="$dpi" 'BEGIN { printf "%d", t + h - 13 * s / 96 }')
        echo "$what: \"Stop spel\" scrolled to, at $x,$y"
    fi
    inside "$x $y 1 1" "$area" || fail "$what: \"Stop spel\" at $x,$y lies outside the work area $area"
    xdotool mousemove "$x" "$y" click 1
    wait_for 30 eval 'said=$(places "$desktop" wordduel); grep -q "^window" <<<"$said"' \
        || { fail "$what: \"Stop spel\" brought no message"; return; }
    window=$(sed -n 's/^window \([-0-9]* [-0-9]* [0-9]* [0-9]*\) client.*/\1/p' <<<"$said")
    echo "$what: message $window"
    inside "$window" "$area" || fail "$what: the message $window is not inside the work area $area"
    xdotool key Return
    wait_for 30 eval '! places "$desktop" Vijfraad | grep -q "^window"' || fail "$what: the game did not end"
    end_wine_prefix "$WINEPREFIX"
    local pid
    for pid in "$app_pid" "$desktop_pid"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    app_pid= desktop_pid=
}

# 100 % on 1920 x 1080, then the scales Windows picks for common laptop screens.
for case in "1920x1080 96" "1920x1080 144" "1366x768 120" "1600x900 120"; do
    run_case $case
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_work_area passed"
