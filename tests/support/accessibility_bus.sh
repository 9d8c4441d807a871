# A session bus of the test's own with the accessibility bus on it, for the scripts that read the programs through AT-SPI; source it after xvfb.sh.
# start_accessibility_bus WORK_FOLDER starts both, exports DBUS_SESSION_BUS_ADDRESS and sets
# bus_pid and launcher_pid for the caller's clean-up to kill, the launcher first. start_xvfb
# gave a runtime folder of the test's own, where the accessibility bus puts its socket. It
# returns 1, with the reason on stderr, if either bus does not come up.
start_accessibility_bus() {
    local bus_work=$1
    dbus-daemon --session --nofork --print-address=3 3>"$bus_work/session-bus" 2>"$bus_work/bus.log" &
    bus_pid=$!
    wait_for 30 test -s "$bus_work/session-bus" || { echo "no session bus: $(cat "$bus_work/bus.log")" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus_work/session-bus")
    export DBUS_SESSION_BUS_ADDRESS
    unset AT_SPI_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$bus_work/launcher.log" 2>&1 &
    launcher_pid=$!
    wait_for 30 accessibility_bus_up || { echo "the accessibility bus did not start" >&2; return 1; }
}

accessibility_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
