# Checks of how a window presents itself to an EWMH window manager, shared by the X11 test
# scripts; source it. Each check reports through the caller's fail function and goes on.
# A window id must never be empty: xprop and xwininfo would then wait for a mouse click.

# The first visible window whose caption matches the pattern; empty if there is none.
visible_windows() { # caption_pattern
    xdotool search --onlyvisible --name "$1" 2>/dev/null
}
visible_window() { # caption_pattern
    visible_windows "$1" | head -n 1
}
has_visible_window() { # caption_pattern
    [ -n "$(visible_window "$1")" ]
}
has_no_visible_window() { # caption_pattern
    [ -z "$(visible_window "$1")" ]
}
# Waits up to SECONDS for a visible window whose caption matches and sets the named variable
# to its id, as the search that found it gave it: a second search, made while windows come
# and go, can come back empty. Returns 1 if none came in time.
await_window() { # seconds caption_pattern variable
    local await_pattern=$2 await_id
    wait_for "$1" eval 'await_id=$(visible_window "$await_pattern"); [ -n "$await_id" ]' || return 1
    printf -v "$3" '%s' "$await_id"
}

# The window's client rectangle as "left top width height", from xwininfo.
client_rectangle() { # id
    local info
    [ -n "$1" ] || { echo "no window"; return 1; }
    info=$(xwininfo -id "$1" 2>/dev/null)
    echo "$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")" \
         "$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
         "$(sed -n 's/^ *Width: *//p' <<<"$info")" "$(sed -n 's/^ *Height: *//p' <<<"$info")"
}

# The window's outer rectangle as "left top width height": the client rectangle widened by
# the frame the window manager reports in _NET_FRAME_EXTENTS.
frame_rectangle() { # id
    local extents left right top bottom x y w h
    [ -n "$1" ] || { echo "no window"; return 1; }
    read -r x y w h <<<"$(client_rectangle "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

root_size() {
    xwininfo -root | sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

# A message dialog or error box: a modal dialog to the window manager that asks for no
# minimise and no maximise and is offered no maximise, at least 250 pixels wide outside,
# its frame centred on the screen within 2 pixels. Prints the measured figures.
check_dialog() { # id what
    local id=$1 what=$2 types mwm flags functions actions left top width height sw sh dx dy
    [ -n "$id" ] || { fail "$what: no window"; return; }
    types=$(xprop -id "$id" _NET_WM_WINDOW_TYPE)
    grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' <<<"$types" || fail "$what: not typed a dialog first: $types"
    grep -q '_NET_WM_STATE_MODAL' <<<"$(xprop -id "$id" _NET_WM_STATE)" || fail "$what: not modal"
    # Motif hints: flags bit 1 means the functions field counts; minimise is 8, maximise 16.
    mwm=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ,)
    read -r flags functions _ <<<"$mwm"
    if [ -z "$functions" ] || (((flags & 1) == 0 || (functions & 24) != 0)); then
        fail "$what: asks for minimise or maximise: _MOTIF_WM_HINTS = $mwm"
    fi
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    grep -q 'MAXIMIZE' <<<"$actions" && fail "$what: the window manager offers to maximise it: $actions"
    read -r sw sh <<<"$(root_size)"
    # The dialog places itself once the window manager has framed it, just after it is
    # mapped: give it a moment.
    local tries=0
    while :; do
        read -r left top width height <<<"$(frame_rectangle "$id")"
        dx=$((2 * left + width - sw))
        dy=$((2 * top + height - sh))
        ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)) && break
        tries=$((tries + 1))
        [ "$tries" -gt 50 ] && break
        sleep 0.1
    done
    echo "$what: frame ${width}x${height} at $left,$top on ${sw}x${sh}; centre off by $((dx / 2)),$((dy / 2)) px" \
         "(frame extents $(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p'))"
    [ "$width" -ge 250 ] || fail "$what: only $width pixels wide"
    # Twice the offset from the centre, so that half pixels count as well.
    ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)) || fail "$what: frame not centred: $left,$top ${width}x$height"
}

# A dialog never narrower than 250 pixels outside once it is on the screen, at its map and
# at every size it was given after, from a watch_structure log read from line FIRST (see
# widths_on_screen in map_watch.sh, which the caller sources). Prints the widths seen.
check_width_from_map() { # log first_line id what
    local log=$1 first=$2 id=$3 what=$4 widths narrow
    [ -n "$id" ] || { fail "$what: no window"; return; }
    id=$(printf '0x%x' "$id")
    # The watcher writes what it reads, which may trail the checks that found the window.
    wait_for 10 eval '[ -n "$(widths_on_screen "$log" "$first" "$id")" ]' \
        || { fail "$what: never seen mapped"; return; }
    widths=$(widths_on_screen "$log" "$first" "$id" | tr '\n' ' ')
    echo "$what: widths on the screen from the map on: $widths"
    narrow=$(tr ' ' '\n' <<<"$widths" | awk '$1 != "" && $1 < 250' | sort -un | tr '\n' ' ')
    [ -z "$narrow" ] || fail "$what: on the screen narrower than 250 pixels: $narrow"
}

# The suite's icon at every size it is rendered at, and the class the desktop entry names.
check_identity() { # id what wm_class
    local id=$1 what=$2 icons size
    [ -n "$id" ] || { fail "$what: no window"; return; }
    # The game sets its icon just after showing its window, which may be a moment after
    # the window was found.
    for _ in $(seq 20); do
        icons=$(xprop -len 100000000 -id "$id" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
        grep -q "Icon (128 x 128)" <<<"$icons" && break
        sleep 0.1
    done
    for size in 16 24 32 48 64 128; do
        grep -q "Icon ($size x $size)" <<<"$icons" || fail "$what: no ${size} px icon: $icons"
    done
    xprop -id "$id" WM_CLASS | grep -q "= \"[^\"]*\", \"$3\"\$" \
        || fail "$what: WM_CLASS is not of class $3: $(xprop -id "$id" WM_CLASS)"
}

# The StartupWMClass of a desktop entry template.
startup_wm_class() { # template
    sed -n 's/^StartupWMClass=//p' "$1"
}

# Position in _NET_CLIENT_LIST_STACKING, counted from the bottom; empty if not listed.
stacking_position() { # id
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' \
        | grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1
}

# Minimises the window as a user would; a dialog that cannot be seen is no dialog, so it
# must be mapped again soon after.
check_comes_back_from_minimise() { # id what work_folder
    local id=$1 what=$2 log=$3/minimise.$1.log watcher tries=0
    [ -n "$id" ] || { fail "$what: no window"; return; }
    xev -id "$id" -event structure >"$log" 2>/dev/null &
    watcher=$!
    sleep 0.3
    xdotool windowminimize "$id" 2>/dev/null
    until grep -q '^UnmapNotify' "$log" && sed -n '/^UnmapNotify/,$p' "$log" | grep -q '^MapNotify'; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            fail "$what: minimised, and not shown again"
            break
        fi
        sleep 0.1
    done
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
}
