# What the desktop tests do to the game as a player would, and the word list they play with; source it (pixel_is needs window_pixels.sh).

# one_word_list FILE [WORD] [crlf] writes a word list whose 1,227 slots all hold WORD (appel
# unless given), so both secret words are known; with crlf its lines end as Windows' do.
one_word_list() { # file [word] [crlf]
    if [ "${3:-}" = crlf ]; then
        yes "${2:-appel}" | head -n 1227 | sed 's/$/\r/' >"$1"
    else
        yes "${2:-appel}" | head -n 1227 >"$1"
    fi
}

# Whether the window's client pixel at x,y has the colour rrggbb.
pixel_is() { # id x,y rrggbb
    [ "$(pixels_of "$1" "$2")" = "$3" ]
}

# A guess as a player makes it: into the player's input (which holds the hint letter), then
# the player's button; column_x is the middle of the player's input and button.
guess() { # id column_x word
    xdotool mousemove --window "$1" "$2" 472 click 1
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 50 "$3"
    xdotool mousemove --window "$1" "$2" 528 click 1
}
