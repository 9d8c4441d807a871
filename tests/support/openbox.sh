# Openbox as the window manager of a test's private X server; source it after xvfb.sh.
# start_openbox WORK_FOLDER starts openbox on $DISPLAY with its stock settings (none of
# the user's), waits until it manages the screen, and sets openbox_pid for the caller's
# clean-up to kill. It returns 1, with openbox's log on stderr, if it never does.
start_openbox() {
    openbox_work=$1
    mkdir -p "$openbox_work/openbox-config"
    local attempt tries
    # Xvfb resets itself when its last client leaves, and a connection opened during the
    # reset is refused; openbox then gives up at once and is simply started again.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        XDG_CONFIG_HOME=$openbox_work/openbox-config openbox --sm-disable \
            >"$openbox_work/openbox.log" 2>&1 &
        openbox_pid=$!
        tries=0
        # The supporting-WM window and the work area are set once openbox has the screen.
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
            && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; do
            kill -0 "$openbox_pid" 2>/dev/null || break
            if [ "$tries" -ge 400 ]; then
                cat "$openbox_work/openbox.log" >&2
                return 1
            fi
            tries=$((tries + 1))
            sleep 0.05
        done
        kill -0 "$openbox_pid" 2>/dev/null && return 0
        wait "$openbox_pid" 2>/dev/null
        openbox_pid=
        sleep 0.1
    done
    cat "$openbox_work/openbox.log" >&2
    return 1
}
