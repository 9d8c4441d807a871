#!/bin/bash
# The game under Wine in three colour schemes on an X server of its own: Windows 10 and 11's, High Contrast Black and Wine's own; the board's ground, absent cells, letters and outlines read pixel by pixel.
# Usage: wine_colours_test.sh <unpacked Windows folder>
set -u

folder=$1
app_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/window_pixels.sh"
source "$here/../support/game_play.sh"
started_pid_names=(app_pid)

[ -f "$folder/wordduel.exe" ] || { echo "no wordduel.exe in $folder" >&2; exit 2; }
# Wine's own scheme comes first: the others are imported over it later.
open_wine_desktop wine
cp -r "$folder" "$work/game"
one_word_list "$work/game/vijfletters.txt" appel crlf

# A registry colour of the prefix's scheme as rrggbb.
scheme_colour() { # name
    local r g b
    read -r r g b <<<"$("$wine" reg query 'HKCU\Control Panel\Colors' /v "$1" 2>/dev/null \
        | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p")"
    printf '%02x%02x%02x' "$r" "$g" "$b"
}

# The absent cells of row 0 after "tafel" (player 1) and "water" (player 2) against
# "appel": what each is, the part of it inside its outline that no neighbour covers
# (x,y,w,h), and the uncovered run of its bottom outline.
absent_cells=(
    "T of tafel|41,353,48,48|41,401,48,1"
    "F of tafel|142,353,47,48|142,401,47,1"
    "W of water|379,353,48,48|379,401,48,1"
    "T of water|478,353,47,48|478,401,47,1"
    "R of water|578,353,44,48|578,401,44,1"
)

# Plays the two guesses in the prefix's present scheme and reads the board: the window's
# ground must be the colour given, every absent cell that same colour with its letter in
# the window text colour given, and its outline black.
check_scheme() { # scheme ground text
    local scheme=$1 ground=$2 text=$3 main entry what area edge counts outline width cells letters dark
    start_game_alone "$work/game" main || give_up "$scheme: the main window did not appear alone"
    # The guesses are shown once a cell marked in place turns red: player 1's last, "l",
    # and player 2's fourth, "e", each read at its lower right corner, clear of its letter.
    guess "$main" 160 tafel
    wait_for 30 pixel_is "$main" 292,399 ff0000 || give_up "$scheme: player 1's guess did not show"
    guess "$main" 488 water
    wait_for 30 pixel_is "$main" 575,399 ff0000 || give_up "$scheme: player 2's guess did not show"

    # Left of the board, between the boards, and in the history rows not yet shown.
    local seen
    seen=$(pixels_of "$main" 20,377 330,377 65,30 | tr '\n' ' ')
    echo "$scheme: ground $seen(expected $ground), window text $text"
    [ "$seen" = "$ground $ground $ground " ] || fail "$scheme: the window's ground is $seen, not $ground"
    for entry in "${absent_cells[@]}"; do
        IFS='|' read -r what area edge <<<"$entry"
        IFS=, read -r _ _ width _ <<<"$edge"
        { read -r counts && read -r outline; } < <(pixels_of "$main" "$area" "$edge")
        cells=$(count_of "$ground" "$counts")
        letters=$(count_of "$text" "$counts")
        dark=$(count_of 000000 "$outline")
        echo "$scheme, $what: $cells pixels of ground, $letters of letter (commonest: $(cut -d' ' -f1-3 <<<"$counts")); outline $dark of $width black"
        # The absent mark has the window's own colour.
        ((cells >= 500)) || fail "$scheme, $what: only $cells pixels of the cell in the ground colour $ground"
        ((letters >= 100)) || fail "$scheme, $what: only $letters pixels of its letter in $text"
        ((dark == width)) || fail "$scheme, $what: the bottom outline is not black: $outline"
    done
    kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    app_pid=
    end_wine_prefix "$WINEPREFIX"
}

# Wine's own scheme (Wine 8: black text on 37,111,149, 3.8:1) is kept as it is.
check_scheme "Wine's own colours" "$(scheme_colour Background)" "$(scheme_colour WindowText)"

# High Contrast Black reads at 21:1 and is kept: white letters on a black ground, the
# black outlines one with it.
wine_colours "$wine_colour_schemes/high_contrast_black.reg" || give_up "no High Contrast Black"
[ "$(scheme_colour Background) $(scheme_colour WindowText)" = "000000 ffffff" ] \
    || give_up "High Contrast Black is not white on black in the registry"
check_scheme "High Contrast Black" 000000 ffffff

# Windows 10 and 11 have black text on a black desktop: the board takes the classic blue,
# on which the black letters and outlines show.
wine_colours "$wine_colour_schemes/windows10.reg" || give_up "no Windows 10 colours"
[ "$(scheme_colour Background) $(scheme_colour WindowText)" = "000000 000000" ] \
    || give_up "Windows 10's colours are not black on black in the registry"
check_scheme "Windows 10 and 11's colours" 3a6ea5 000000

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_colours passed"
