# Openbox as the window manager of a test's private X server; source it after xvfb.sh.
# start_openbox WORK_FOLDER starts openbox on $DISPLAY with its stock settings (none of
# the user's), waits until it manages the screen and answers what happens on it, and sets
# openbox_pid for the caller's clean-up to kill. It returns 1, with openbox's log on
# stderr, if it never does.
start_openbox() {
    openbox_work=$1
    mkdir -p "$openbox_work/openbox-config"
    XDG_CONFIG_HOME=$openbox_work/openbox-config openbox --sm-disable \
        >"$openbox_work/openbox.log" 2>&1 &
    openbox_pid=$!
    await_server "$openbox_pid" "$openbox_work/openbox.log" openbox_manages_screen || return 1
    # Openbox reads the events that come while it starts, but may act on them only once
    # another one comes: a panel or window mapped just then stays unmapped, its strut
    # unknown, while nothing else happens on the screen. So its desktop names are taken
    # away, which it puts back once it handles events, and until it has, a property of the
    # tests' own is touched on each try, an event that wakes it.
    xprop -root -remove _NET_DESKTOP_NAMES
    await_server "$openbox_pid" "$openbox_work/openbox.log" openbox_answers || return 1
    xprop -root -remove _VIJFRAAD_WAKE
}

# The supporting-WM window, the work area and the desktop names are set once openbox has
# the screen.
openbox_manages_screen() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' \
        && xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '='
}

openbox_answers() {
    xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '=' && return 0
    xprop -root -f _VIJFRAAD_WAKE 32c -set _VIJFRAAD_WAKE 1 2>/dev/null
    return 1
}
