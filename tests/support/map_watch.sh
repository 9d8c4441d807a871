# Watchers of the windows mapped on $DISPLAY, for the bash scripts that time them or follow their sizes; source it.
# Each sees the windows through one long-lived connection: this X server now and then resets
# a connection opened while another one opens or closes, so nothing else need connect while
# a program under test does. Run a watcher in the background before the programs start.

# Sets the variable to the microseconds since the epoch. Bash writes $EPOCHREALTIME with the
# locale's decimal separator (a comma in Dutch), so only its digits are kept: it always has
# six decimals.
now_us() { # variable
    local now=$EPOCHREALTIME
    printf -v "$1" '%s' "${now//[!0-9]/}"
}

# watch_maps FILE appends "microseconds map|unmap window-id" to FILE for every window mapped
# or unmapped on $DISPLAY, in the order the server reported them, stamped as the watcher
# reads each one (see now_us).
watch_maps() {
    local line kind= stamp
    stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
        case $line in
            MapNotify*) kind=map && now_us stamp ;;
            UnmapNotify*) kind=unmap && now_us stamp ;;
            *) if [ -n "$kind" ] && [[ $line =~ window\ (0x[0-9a-f]+) ]]; then
                   echo "$stamp $kind ${BASH_REMATCH[1]}"
               fi
               kind= ;;
        esac
    done >>"$1"
}

# The stamp of the first event of KIND (map or unmap) for the window in a watch_maps log
# from line FIRST on; empty if there is none yet. The id may be given in decimal, as
# xdotool gives it.
first_event() { # log first_line kind id
    awk -v first="$2" -v kind="$3" -v id="$(printf '0x%x' "$4")" \
        'NR >= first && $2 == kind && $3 == id { print $1; exit }' "$1"
}

# watch_structure FILE appends a line to FILE for every change among the root window's
# children on $DISPLAY, in the order the server reported them:
#   create|configure ID X Y WIDTH HEIGHT, reparent ID NEW-PARENT, map|unmap|destroy ID
# A window manager's frame is such a child, so its every size is seen from the start, where
# the window inside it can no longer be watched from the root.
watch_structure() {
    local line kind= id
    stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
        case $line in
            CreateNotify* | ConfigureNotify* | ReparentNotify* | MapNotify* | UnmapNotify* | DestroyNotify*)
                kind=${line%%Notify*} ;;
            *)
                if [ -n "$kind" ] && [[ $line =~ window\ (0x[0-9a-f]+) ]]; then
                    id=${BASH_REMATCH[1]}
                    case $kind in
                        Create | Configure)
                            [[ $line =~ \((-?[0-9]+),(-?[0-9]+)\),\ width\ ([0-9]+),\ height\ ([0-9]+) ]] \
                                && echo "${kind,,} $id ${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}" ;;
                        Reparent)
                            [[ $line =~ parent\ (0x[0-9a-f]+) ]] && echo "reparent $id ${BASH_REMATCH[1]}" ;;
                        *) echo "${kind,,} $id" ;;
                    esac
                fi
                kind= ;;
        esac
    done >>"$1"
}

# Every width the window had on the screen, one a line, from a watch_structure log read from
# line FIRST: where a window manager framed it, the frame's, else its own; from its first map
# on, beginning with its width then. The window's id is reckoned from its creation after FIRST,
# as an ended program's windows may have had the same id.
widths_on_screen() { # log first_line id
    awk -v first="$2" -v id="$3" '
        NR < first { next }
        $1 == "create" && $2 == id { created = 1; shown = id; mapped = 0 }
        !created { next }
        $1 == "create" || $1 == "configure" { width[$2] = $5; if (mapped && $2 == shown) print $5 }
        # Back on the root, which is never created, the window shows itself again.
        $1 == "reparent" && $2 == id { shown = ($3 in width) ? $3 : id; mapped = 0 }
        $1 == "map" && $2 == shown && !mapped { mapped = 1; print width[$2] }
        ($1 == "unmap" || $1 == "destroy") && $2 == shown { mapped = 0 }
    ' "$1"
}
