# The game window's keyboard focus ring measured from the screen, before and after a key moves the focus; source it after counted_failures.sh and script_support.sh, with $work set.
focus_ring_here=$(dirname "${BASH_SOURCE[0]}")

# The game's focusable controls in the window's client pixels at 100 %.
declare -A focus_controls=(
    [button1]=72,504,177,49 [edit1]=72,456,177,32 [edit2]=400,456,177,32
    [button2]=400,504,177,49 [new_words]=248,568,145,25 [stop]=248,600,145,25
)
# The window's scale, 1.5 at 150 %: the test sets it where it starts the game scaled.
focus_scale=${focus_scale:-1}
# It is written with a decimal point (scale_of_dpi), and read in the C locale here, so
# that no awk takes it in a locale's own form.

# A control's area x,y,w,h in the window's pixels at focus_scale.
focus_area() { # control
    LC_ALL=C awk -v a="${focus_controls[$1]}" -v s="$focus_scale" 'BEGIN {
        split(a, v, ",")
        x = int(v[1] * s + 0.5); y = int(v[2] * s + 0.5)
        printf "%d,%d,%d,%d", x, y, int((v[1] + v[3]) * s + 0.5) - x, int((v[2] + v[4]) * s + 0.5) - y
    }'
}

# A point in the middle of the ring's band left of a control, at half its height.
focus_ring_point() { # control
    LC_ALL=C awk -v a="${focus_controls[$1]}" -v s="$focus_scale" 'BEGIN {
        split(a, v, ",")
        printf "%d,%d", int((v[1] - 2) * s + 0.5), int((v[2] + v[4] / 2) * s + 0.5)
    }'
}

# The colour of the window's pixel at x,y, from a fresh dump.
focus_pixel() { # id x,y
    xwd -silent -id "$1" | python3 "$focus_ring_here/xwd_pixels.py" "$2"
}

# Presses key in the window, which takes the focus from one control to the next, and checks
# the ring as WCAG 2.2's focus appearance asks: at least the area of a line two pixels thick
# around the control changes by 3:1 or more, and nothing changes away from the two controls.
# The dump after the key is kept as focus-<control>.xwd in $work, to be looked at.
check_focus_move() { # id from to key what
    local id=$1 from=$2 to=$3 key=$4 what=$5 point ring_before contrasting required elsewhere
    point=$(focus_ring_point "$to")
    xwd -silent -id "$id" >"$work/focus-before.xwd" || { fail "$what: no dump of the window"; return; }
    ring_before=$(python3 "$focus_ring_here/xwd_pixels.py" "$point" <"$work/focus-before.xwd")
    xdotool windowfocus --sync "$id" key "$key" 2>/dev/null
    # The ring has come once its band has changed; a short wait after lets the paint end.
    wait_for 10 eval '[ "$(focus_pixel "$id" "$point")" != "$ring_before" ]' \
        || fail "$what: nothing changed beside the control after $key"
    sleep 0.3
    xwd -silent -id "$id" >"$work/focus-$to.xwd" || { fail "$what: no dump of the window"; return; }
    read -r contrasting required elsewhere < <(python3 "$focus_ring_here/focus_contrast.py" \
        "$work/focus-before.xwd" "$work/focus-$to.xwd" "$(focus_area "$to")" "$(focus_area "$from")" \
        "$focus_scale")
    echo "$what: $contrasting pixels changed by 3:1 or more (at least ${required:-?}), ${elsewhere:-?} elsewhere"
    [ -n "$elsewhere" ] || { fail "$what: the dumps could not be compared"; return; }
    ((contrasting >= required)) || fail "$what: only $contrasting pixels changed by 3:1, fewer than $required"
    ((elsewhere == 0)) || fail "$what: $elsewhere pixels changed away from the two controls"
}

# Clicks the middle of a control, as a player does with the mouse.
focus_click() { # id control
    local x y
    read -r x y < <(awk -v a="${focus_controls[$2]}" -v s="$focus_scale" 'BEGIN {
        split(a, v, ","); printf "%d %d", (v[1] + v[3] / 2) * s, (v[2] + v[4] / 2) * s }')
    xdotool mousemove --window "$1" "$x" "$y" click 1
}

# Whether the ring shows beside a control: its band reads at 3:1 against the window's ground,
# read left of the board.
focus_ring_shown() { # id control
    local ring ground
    read -r ring ground < <(xwd -silent -id "$1" | python3 "$focus_ring_here/xwd_pixels.py" \
        "$(focus_ring_point "$2")" "$(awk -v s="$focus_scale" 'BEGIN { printf "%d,%d", 20 * s, 377 * s }')" | tr '\n' ' ')
    python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from ink_contrast import ratio; sys.exit(ratio(sys.argv[2], sys.argv[3]) < 3)' \
        "$focus_ring_here" "$ring" "$ground"
}

# A Tab onto every button and input of a fresh game, whose focus is on its first button:
# player 1 guesses by mouse, so that player 2's button takes the focus too, and the focus
# walks on from player 2's input; new words by the space bar bring it back to player 1's
# input, from where a Shift+Tab reaches player 1's button. Where the platform shows focus
# cues only once the keyboard is used (cues_from_start no), no ring shows before.
walk_focus_ring() { # id what cues_from_start
    local id=$1 what=$2
    if [ "$3" = yes ]; then
        focus_ring_shown "$id" button1 || fail "$what: the first button shows no ring at the start"
    else
        focus_ring_shown "$id" button1 && fail "$what: a ring shows before the keyboard was used"
    fi
    focus_click "$id" edit1
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 50 zzzzz
    focus_click "$id" button1
    # Player 2's turn: the focus is in player 2's input, whose ring shows as the cues do.
    if [ "$3" = yes ]; then
        wait_for 10 focus_ring_shown "$id" edit2 || fail "$what: player 2's input shows no ring after player 1's guess"
    else
        sleep 1
        focus_ring_shown "$id" edit2 && fail "$what: a ring shows after a guess made by mouse"
    fi
    check_focus_move "$id" edit2 button2 Tab "$what, Tab onto \"Speler2: Spel het woord\""
    check_focus_move "$id" button2 stop Tab "$what, Tab onto \"Stop spel\""
    check_focus_move "$id" stop new_words Tab "$what, Tab onto \"Kies nieuwe woorden\""
    xdotool key space
    wait_for 10 focus_ring_shown "$id" edit1 || fail "$what: the new words did not bring the focus to player 1's input"
    check_focus_move "$id" edit1 button1 shift+Tab "$what, Shift+Tab onto \"Speler1: Spel het woord\""
    check_focus_move "$id" button1 edit1 Tab "$what, Tab onto player 1's input"
    check_focus_move "$id" edit1 edit2 Tab "$what, Tab onto player 2's input"
    # Kept to be looked at, where the caller asks for it.
    if [ -n "${VIJFRAAD_FOCUS_SHOTS:-}" ]; then
        mkdir -p "$VIJFRAAD_FOCUS_SHOTS"
        local shot
        for shot in "$work"/focus-*.xwd; do
            cp "$shot" "$VIJFRAAD_FOCUS_SHOTS/$(tr -c 'A-Za-z0-9\n' '_' <<<"$what")-$(basename "$shot")"
        done
    fi
}
