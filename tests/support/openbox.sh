# Openbox as the window manager of a test's private X server; source it after xvfb.sh.
# start_openbox WORK_FOLDER starts openbox on $DISPLAY with its stock settings (none of
# the user's), waits until it manages the screen, and sets openbox_pid for the caller's
# clean-up to kill. It returns 1, with openbox's log on stderr, if it never does.
start_openbox() {
    openbox_work=$1
    mkdir -p "$openbox_work/openbox-config"
    XDG_CONFIG_HOME=$openbox_work/openbox-config openbox --sm-disable \
        >"$openbox_work/openbox.log" 2>&1 &
    openbox_pid=$!
    await_server "$openbox_pid" "$openbox_work/openbox.log" openbox_manages_screen
}

# The supporting-WM window and the work area are set once openbox has the screen.
openbox_manages_screen() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
}
