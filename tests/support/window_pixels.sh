# Pixels of a window on the test's X server, read from an X window dump; source it.
window_pixels_here=$(dirname "${BASH_SOURCE[0]}")

# The colour (rrggbb) at each point x,y of the window's client area, one a line; for an
# area x,y,w,h, how many of its pixels have each colour (rrggbb:count words, commonest first).
pixels_of() { # id x,y|x,y,w,h...
    local id=$1
    shift
    xwd -silent -id "$id" | python3 "$window_pixels_here/xwd_pixels.py" "$@"
}

# How many pixels of one colour an area's line of pixels_of counts; 0 if none.
count_of() { # rrggbb counts_line
    local word
    for word in $2; do
        [ "${word%%:*}" = "$1" ] && { echo "${word#*:}"; return; }
    done
    echo 0
}
