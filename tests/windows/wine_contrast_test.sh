#!/bin/bash
# The game under Wine in every colour scheme a Windows 10 or 11 player may have set: each letter, caption, score, input and button label measured against its own ground from the screen, and the keyboard focus ring against what it hides.
# Usage: wine_contrast_test.sh <unpacked Windows folder>
# Prints, scheme by scheme, every contrast measured.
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
# Wine's own scheme comes first: the others are imported over it later.
open_wine_desktop wine
cp -r "$folder" "$work/game"
# Both secret words are "appel".
one_word_list "$work/game/vijfletters.txt" appel crlf

# What is measured once player 1 has guessed "lepel" and player 2 "tafel" against "appel":
# name|area x,y,w,h|minimum contrast|ground. A letter's area is the middle of its cell,
# inside the circle's outline, where a bold capital may cover more than its cell does, so
# its ground is given: the cell's colour, or "window" for the window's own, read left of
# the board. A label's area is the band its text runs in, clear of a focus frame, and its
# ground the area's commonest colour. Player 2's input is read, as player 1's holds the
# selected hint letter in the scheme's selection colours.
measured_after_guesses=(
    "l of lepel, yellow circle|51,363,28,28|3|ffff00"
    "e of lepel, yellow circle|101,363,28,28|3|ffff00"
    "p of lepel, red square|149,363,28,28|3|ff0000"
    "e of lepel, red square|199,363,28,28|3|ff0000"
    "l of lepel, red square|253,363,28,28|3|ff0000"
    "t of tafel, absent|389,363,28,28|3|window"
    "a of tafel, yellow circle|437,363,28,28|3|ffff00"
    "f of tafel, absent|485,363,28,28|3|window"
    "caption \"Invoer speler 1\"|72,434,90,14|4.5"
    "caption \"Invoer speler 2\"|400,434,90,14|4.5"
    "input of player 2|404,462,60,20|4.5"
    "label \"Speler1: Spel het woord\"|100,518,121,21|4.5"
    "label \"Kies nieuwe woorden\"|268,572,105,17|4.5"
    "label \"Stop spel\"|268,604,105,17|4.5"
)

# Measures each "name|area|minimum[|ground]" of the window, in one dump, and fails those
# below their minimum.
measure() { # scheme id entries...
    local scheme=$1 id=$2 entry name area minimum ground window ink ratio i=0
    local areas=(20,377) names=() minima=() grounds=()
    shift 2
    for entry in "$@"; do
        IFS='|' read -r name area minimum ground <<<"$entry"
        names+=("$name") areas+=("$area") minima+=("$minimum") grounds+=("${ground:-commonest}")
    done
    {
        read -r window
        while read -r ground ink ratio; do
            echo "$scheme, ${names[i]}: $ink on $ground, $ratio:1 (at least ${minima[i]}:1)"
            awk -v r="$ratio" -v m="${minima[i]}" 'BEGIN { exit !(r >= m) }' \
                || fail "$scheme, ${names[i]}: $ink on $ground reads at $ratio:1, below ${minima[i]}:1"
            i=$((i + 1))
        done < <(python3 "$here/../support/ink_contrast.py" "${grounds[@]/#window/$window}")
    } < <(pixels_of "$id" "${areas[@]}")
    ((i == ${#names[@]})) || fail "$scheme: only $i of ${#names[@]} areas measured"
}

# Plays in the prefix's present scheme and measures every text against its ground.
check_scheme() { # scheme
    local scheme=$1 main box
    start_game_alone "$work/game" main || give_up "$scheme: the main window did not appear alone"
    # Each guess has shown once a cell marked in place turns red, read at its lower right
    # corner, clear of its letter.
    guess "$main" 160 lepel
    wait_for 30 pixel_is "$main" 292,399 ff0000 || give_up "$scheme: player 1's guess did not show"
    guess "$main" 488 tafel
    wait_for 30 pixel_is "$main" 575,399 ff0000 || give_up "$scheme: player 2's guess did not show"
    measure "$scheme" "$main" "${measured_after_guesses[@]}"

    # Player 1 finds the word: the message first, then the score.
    guess "$main" 160 appel
    await_window 30 '^wordduel$' box || give_up "$scheme: no message for the right word"
    xdotool windowfocus --sync "$box" key Return 2>/dev/null
    wait_for 30 eval '! has_visible_window "^wordduel$"' || give_up "$scheme: the message did not go"
    sleep 0.5
    measure "$scheme" "$main" "score of player 1|72,568,150,18|4.5"

    # The round is over and the focus on "Kies nieuwe woorden": the focus ring from the
    # first Tab on, on both inputs and the two buttons that take the focus now.
    check_focus_move "$main" new_words edit1 Tab "$scheme, focus ring on player 1's input"
    check_focus_move "$main" edit1 edit2 Tab "$scheme, focus ring on player 2's input"
    check_focus_move "$main" edit2 stop Tab "$scheme, focus ring on \"Stop spel\""
    check_focus_move "$main" stop new_words Tab "$scheme, focus ring on \"Kies nieuwe woorden\""

    kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    app_pid=
    end_wine_prefix "$WINEPREFIX"
}

check_scheme "Wine's own colours"
for scheme in "windows10|Windows 10 and 11's colours" "high_contrast_black|High Contrast Black" \
    "high_contrast_white|High Contrast White" "high_contrast_1|High Contrast #1" \
    "high_contrast_2|High Contrast #2" "aquatic|Aquatic" "desert|Desert" "dusk|Dusk" "night_sky|Night sky"; do
    wine_colours "$wine_colour_schemes/${scheme%%|*}.reg" || give_up "no ${scheme#*|} colours"
    check_scheme "${scheme#*|}"
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_contrast passed"
