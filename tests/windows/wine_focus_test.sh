#!/bin/bash
# The game's keyboard focus ring under Wine, from the screen: hidden until the keyboard is first used, as Windows hides focus cues, then a Tab onto every button and input, at 100 and 150 %.
# Usage: wine_focus_test.sh <unpacked Windows folder>
# VIJFRAAD_FOCUS_SHOTS names a folder to keep the screenshots in, as X window dumps.
set -u

folder=$1
app_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/window_pixels.sh"
source "$here/../support/game_play.sh"
source "$here/../support/focus_ring.sh"
started_pid_names=(app_pid)

[ -f "$folder/wordduel.exe" ] || { echo "no wordduel.exe in $folder" >&2; exit 2; }
# Room for the window at 150 %.
wine_screen_size=1920x1200
open_wine_desktop
cp -r "$folder" "$work/game"
one_word_list "$work/game/vijfletters.txt" appel crlf

# Windows' own default hides focus cues until the keyboard is used; "Underline access keys"
# (the keyboard cues bit, 0x20 of the mask's first byte, which Wine's own default sets) shows
# them from the start. Each case: LogPixels, UserPreferencesMask, whether cues show at once.
for case in "96|9e1e078012000000|no" "144|9e1e078012000000|no" "96|be1e078012000000|yes"; do
    IFS='|' read -r dpi mask cues <<<"$case"
    what="Wine at LogPixels $dpi, focus cues from the start: $cues"
    # What Windows' settings write; programs read them as they start.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
        && "$wine" reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY /d "$mask" /f \
            >/dev/null 2>&1 \
        || { fail "$what: cannot set LogPixels and UserPreferencesMask"; continue; }
    "$wineserver" --wait
    focus_scale=$(scale_of_dpi "$dpi")
    start_game_alone "$work/game" main || { fail "$what: the main window did not appear alone"; continue; }
    walk_focus_ring "$main" "$what" "$cues"
    kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    app_pid=
    end_wine_prefix "$WINEPREFIX"
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_focus passed"
